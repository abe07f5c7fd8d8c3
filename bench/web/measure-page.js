// Measures the intro's page in headless chromium beside the native build:
//   uncapped frames per second: the page (drawing + canvas) against the native
//     program's drawing + presenting on the headless desktop (bench_frame),
//     as a ratio from the same run;
//   the page's files, plain and gzipped;
//   load to the first frame: until the page is ready, and click to frame 1;
//   CPU per frame: all of chromium's processes while the page runs at its
//     pace, beside the native per-frame cost.
// usage: node bench/web/measure-page.js [--pages DIR] [--bin DIR] [--seconds N]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Session } = require('../../tests/web/browser.js');

const root = path.resolve(__dirname, '../..');
const options = { pages: path.join(root, 'build-web/web'), bin: path.join(root, 'build/bin'), seconds: 10 };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i += 2) {
  const name = args[i].replace(/^--/, '');
  if (args[i] === '--help' || args[i] === '-h') {
    console.log('usage: node bench/web/measure-page.js [--pages DIR] [--bin DIR] [--seconds N]');
    process.exit(0);
  }
  if (!(name in options) || args[i + 1] === undefined) {
    console.error(`measure-page: unknown argument '${args[i]}'`);
    console.error('usage: node bench/web/measure-page.js [--pages DIR] [--bin DIR] [--seconds N]');
    process.exit(2);
  }
  options[name] = name === 'seconds' ? Number(args[i + 1]) : path.resolve(args[i + 1]);
}

// CPU seconds of a process and all its descendants, from /proc.
function treeCpuSeconds(pid) {
  const tick = 100; // USER_HZ on Linux
  let total = 0;
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(entry), cpu: (Number(fields[11]) + Number(fields[12])) / tick });
    } catch (error) { /* gone meanwhile */ }
  }
  const walk = (id) => {
    for (const child of children.get(id) || []) { total += child.cpu; walk(child.pid); }
  };
  try {
    const own = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = own.slice(own.lastIndexOf(')') + 2).split(' ');
    total += (Number(fields[11]) + Number(fields[12])) / tick;
  } catch (error) { /* ignore */ }
  walk(pid);
  return total;
}

function nativeNanosecondsPerFrame() {
  const out = path.join(os.tmpdir(), `tovi-bench-frame-${process.pid}.json`);
  try {
    execFileSync(path.join(options.bin, 'bench_frame'),
      ['--benchmark_filter=draw_program/cycle|present_headless', `--benchmark_out=${out}`,
       '--benchmark_out_format=json'], { stdio: 'ignore' });
    const runs = JSON.parse(fs.readFileSync(out, 'utf8')).benchmarks;
    const scale = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };
    const ns = (name) => {
      const run = runs.find((candidate) => candidate.name.startsWith(name));
      return run.real_time * scale[run.time_unit];
    };
    return { drawing: ns('draw_program/cycle'), presenting: ns('present_headless') };
  } finally {
    fs.rmSync(out, { force: true });
  }
}

(async () => {
  const sizes = ['intro.wasm', 'intro.js', 'intro.html', 'intro-single.html'].map((name) => {
    const data = fs.readFileSync(path.join(options.pages, name));
    return `${name} ${data.length} bytes, gzipped ${zlib.gzipSync(data, { level: 9 }).length}`;
  });

  const session = await Session.open(options.pages);
  let page;
  try {
    const tab = await session.page('intro.html');
    await tab.waitForFunction(() => window.Module && Module.calledRun, { polling: 'raf' });
    const ready = await tab.evaluate(() => performance.now());
    const clicked = await tab.evaluate(() => performance.now());
    await tab.click('#screen');
    await tab.waitForFunction(() => Module._toviIntroFrame() >= 1, { polling: 'raf' });
    const firstFrame = await tab.evaluate(() => performance.now());

    // CPU at the page's own pace.
    const pid = session.browser.process().pid;
    const cpuBefore = treeCpuSeconds(pid);
    const framesBefore = await tab.evaluate(() => Module._toviIntroFrame());
    await new Promise((resolve) => setTimeout(resolve, options.seconds * 1000));
    const frames = (await tab.evaluate(() => Module._toviIntroFrame())) - framesBefore;
    const cpu = treeCpuSeconds(pid) - cpuBefore;

    // Uncapped: frames drawn and shown as fast as they go.
    await tab.evaluate(() => { Module._toviIntroHold(1); Module._toviIntroMeasure(100); });
    const uncappedMs = await tab.evaluate(() => Module._toviIntroMeasure(1000) / 1000);
    page = { ready, clickToFirst: firstFrame - clicked, cpuMsPerFrame: cpu * 1000 / frames, frames, uncappedMs };
  } finally {
    await session.close();
  }
  const native = nativeNanosecondsPerFrame();
  const nativeMs = (native.drawing + native.presenting) / 1e6;

  console.log(sizes.join('\n'));
  console.log(`load to ready (wasm compiled, start screen live): ${page.ready.toFixed(0)} ms; click to frame 1: ${page.clickToFirst.toFixed(0)} ms`);
  console.log(`uncapped: page ${page.uncappedMs.toFixed(2)} ms/frame (${(1000 / page.uncappedMs).toFixed(0)} fps), ` +
              `native drawing + presenting ${nativeMs.toFixed(2)} ms/frame (${(1000 / nativeMs).toFixed(0)} fps); ` +
              `page/native fps ${(nativeMs / page.uncappedMs).toFixed(2)}`);
  console.log(`CPU at 50 steps/s: chromium (all processes) ${page.cpuMsPerFrame.toFixed(2)} ms per frame over ${page.frames} frames; ` +
              `native drawing + presenting ${nativeMs.toFixed(2)} ms per frame (ratio ${(page.cpuMsPerFrame / nativeMs).toFixed(2)})`);
})().catch((error) => { console.error(`measure-page: ${error.message}`); process.exit(1); });
