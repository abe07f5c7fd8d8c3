// A static file server for the web pages: one folder, on 127.0.0.1 only, on
// a free port unless one is given. Prints "serving URL" once it listens, with
// the page's name when one is given.
//   node web/serve.js FOLDER [PAGE [PORT]]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.mod': 'application/octet-stream',
};

function serve(folder, port, onListening) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (error) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    // Nothing outside the folder, however the path is spelt.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(data);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const [folder, page, port] = process.argv.slice(2);
  if (!folder || !fs.existsSync(folder) || (port !== undefined && !/^[0-9]+$/.test(port))) {
    console.error('usage: node web/serve.js FOLDER [PAGE [PORT]]');
    process.exit(2);
  }
  const server = serve(folder, Number(port || 0), (_, url) => console.log(`serving ${url}${page || ''}`));
  server.on('error', (error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
  // A browser keeps its connections open: end at once rather than wait for them.
  const stop = () => process.exit(0);
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
