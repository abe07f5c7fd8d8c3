// Debian's chromium, headless, driven by puppeteer-core, and the pages served
// from 127.0.0.1 by the project's own server. Each session has a fresh
// profile, which is removed with it; nothing started here outlives close().
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');
const { readPng } = require('./png.js');

const chromium = process.env.TOVI_CHROMIUM || '/usr/bin/chromium';

class Session {
  static async open(folder) {
    const session = new Session();
    await new Promise((resolve, reject) => {
      session.server = serve(folder, 0, (_, url) => { session.url = url; resolve(); });
      session.server.on('error', reject);
    });
    session.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovi-chromium-'));
    session.browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      userDataDir: session.profile,
      defaultViewport: { width: 1000, height: 500 },
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             '--autoplay-policy=user-gesture-required'],
    });
    return session;
  }

  // A new tab on `page` (a file of the folder, or a full URL). Everything the
  // page writes to its console, and every error it throws, lands in `messages`.
  async page(name, { withoutWorklets = false } = {}) {
    const tab = await this.browser.newPage();
    // As in a browser that has no AudioWorklet.
    if (withoutWorklets) await tab.evaluateOnNewDocument(() => { delete window.AudioWorkletNode; });
    tab.messages = [];
    tab.on('console', (message) => tab.messages.push(`${message.type()}: ${message.text()}`));
    tab.on('pageerror', (error) => tab.messages.push(`page error: ${error.message}`));
    tab.on('requestfailed', (request) => tab.messages.push(`request failed: ${request.url()}`));
    await tab.goto(/^[a-z]+:/.test(name) ? name : this.url + name, { waitUntil: 'load' });
    return tab;
  }

  async close() {
    if (this.browser) await this.browser.close();
    if (this.server) await new Promise((resolve) => this.server.close(resolve));
    if (this.profile) fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// The canvas's pixels as RGBA bytes, through a lossless PNG of it (reading
// them back directly makes chromium warn on the console).
async function canvasPixels(tab) {
  const url = await tab.$eval('canvas.tovi-display', (canvas) => canvas.toDataURL('image/png'));
  const picture = readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  if (picture.channels === 4) return picture.pixels;
  const rgba = Buffer.alloc(picture.width * picture.height * 4, 255);
  for (let i = 0; i < picture.width * picture.height; ++i) picture.pixels.copy(rgba, i * 4, i * 3, i * 3 + 3);
  return rgba;
}

module.exports = { Session, canvasPixels };
