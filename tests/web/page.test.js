// The intro's page and the display library's example page in Debian's
// chromium, headless, served from 127.0.0.1.
//   TOVI_WEB_PAGES   the built pages (build-web/web)
//   TOVI_CAPTURE     the native intro_capture, whose frames the page must equal
//   TOVI_SOUND_MATCH the native sound_match, whose render the page's sound must equal
//   TOVI_MODULE      the music module the page plays
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Session, canvasPixels } = require('./browser.js');
const { readPng, readPngFile } = require('./png.js');

const pages = process.env.TOVI_WEB_PAGES;
const testPages = process.env.TOVI_TEST_PAGES;
const capture = process.env.TOVI_CAPTURE;
const soundMatch = process.env.TOVI_SOUND_MATCH;
const musicModule = process.env.TOVI_MODULE;
const width = 400;
const height = 300;

for (const [name, file] of [['TOVI_WEB_PAGES', pages], ['TOVI_TEST_PAGES', testPages], ['TOVI_CAPTURE', capture],
                            ['TOVI_SOUND_MATCH', soundMatch], ['TOVI_MODULE', musicModule]]) {
  if (!file || !fs.existsSync(file)) {
    throw new Error(`${name} (${file}) is missing: build the web preset, and the linux preset for intro_capture`);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function altEnter(tab) {
  await tab.keyboard.down('Alt');
  await tab.keyboard.press('Enter');
  await tab.keyboard.up('Alt');
}

// The intro page, loaded and clicked; with `held`, the clock moves nothing
// and frames come only from toviIntroStepTo.
async function startIntro(session, { held = false, page = 'intro.html' } = {}) {
  const tab = await session.page(page);
  await tab.waitForFunction(() => window.Module && Module.calledRun);
  assert.equal(await tab.$eval('#action', (button) => button.textContent), 'Click to start');
  if (held) await tab.evaluate(() => Module._toviIntroHold(1));
  await tab.click('#screen');
  await tab.waitForSelector('canvas.tovi-display');
  return tab;
}

const frame = (tab) => tab.evaluate(() => Module._toviIntroFrame());

const canvasSize = (tab) => tab.$eval('canvas.tovi-display', (c) => [c.clientWidth, c.clientHeight]);
const canvasSized = (tab, size) => tab.waitForFunction((w, h) => {
  const c = document.querySelector('canvas.tovi-display');
  return c.clientWidth === w && c.clientHeight === h;
}, { timeout: 5000 }, size[0], size[1]);

// A new page size, once the page has heard of it (the browser tells it at
// the next animation frame).
async function resize(tab, viewport) {
  await tab.setViewport({ width: viewport[0], height: viewport[1] });
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The texts of the open canvas menu's items, or null when none is open.
const menuItems = (tab) => tab.evaluate(() => {
  const menu = document.querySelector('.tovi-menu');
  return menu && [...menu.querySelectorAll('[role=menuitem]')].map((item) => item.textContent);
});

// The page shows the picture as exactly zoom x zoom blocks of its pixels.
async function assertBlocks(tab, picture, zoom) {
  const box = await tab.$eval('canvas.tovi-display', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  assert.ok(Number.isInteger(box[0]) && Number.isInteger(box[1]), `canvas at ${box}`);
  const shot = readPng(await tab.screenshot({ type: 'png' }));
  let differing = 0;
  for (let y = 0; y < height * zoom; ++y) {
    for (let x = 0; x < width * zoom; ++x) {
      const at = ((box[1] + y) * shot.width + box[0] + x) * shot.channels;
      const source = (Math.floor(y / zoom) * width + Math.floor(x / zoom)) * 4;
      if (shot.pixels[at] !== picture[source] || shot.pixels[at + 1] !== picture[source + 1] ||
          shot.pixels[at + 2] !== picture[source + 2]) {
        ++differing;
      }
    }
  }
  assert.equal(differing, 0, `screen pixels off the ${zoom}x${zoom} blocks`);
}

// Pixels of the canvas that differ from the native frame's.
function differingPixels(rgba, native) {
  let differing = 0;
  for (let i = 0; i < width * height; ++i) {
    if (rgba[i * 4] !== native.pixels[i * 3] || rgba[i * 4 + 1] !== native.pixels[i * 3 + 1] ||
        rgba[i * 4 + 2] !== native.pixels[i * 3 + 2] || rgba[i * 4 + 3] !== 255) {
      ++differing;
    }
  }
  return differing;
}

describe('intro page', () => {
  let session;
  before(async () => { session = await Session.open(pages); });
  after(async () => { await session.close(); });

  it('shows frames equal to the native program\'s, bit for bit', async () => {
    const frames = [1, 100, 1000, 2500];
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tovi-frames-'));
    try {
      execFileSync(capture, ['--frames', frames.join(','), '--out', folder], { stdio: 'ignore' });
      const tab = await startIntro(session, { held: true });
      for (const number of frames) {
        await tab.evaluate((n) => Module._toviIntroStepTo(n), number);
        assert.equal(await frame(tab), number);
        const native = readPngFile(path.join(folder, `frame_${number}.png`));
        assert.equal(differingPixels(await canvasPixels(tab), native), 0, `frame ${number}`);
      }
      assert.deepEqual(tab.messages, []);
      await tab.close();
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  // Through our AudioWorklet, and through the ScriptProcessorNode that stands
  // in where a browser has no worklets (chromium then warns that it is deprecated).
  for (const [output, expectedMessages] of [
    ['AudioWorklet', []],
    ['ScriptProcessorNode', ['warn: The ScriptProcessorNode is deprecated. Use AudioWorkletNode instead. (https://bit.ly/audio-worklet)']],
  ]) {
    it(`plays the music through Web Audio (${output}), sample for sample as the native library renders it`, async () => {
      const seconds = 3;
      const page = await session.page('intro.html', { withoutWorklets: output === 'ScriptProcessorNode' });
      await page.waitForFunction(() => window.Module && Module.calledRun);
      await page.evaluate((s) => { Module.toviAudioRecordSeconds = s; }, seconds);
      await page.click('#screen');
      await page.waitForFunction(() => Module.toviAudioRecording, { timeout: 30000 });
      const base64 = await page.evaluate(() => {
        const bytes = new Uint8Array(Module.toviAudioRecording.buffer);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
      });
      const recording = path.join(os.tmpdir(), `tovi-page-sound-${process.pid}.f32`);
      try {
        fs.writeFileSync(recording, Buffer.from(base64, 'base64'));
        assert.equal(fs.statSync(recording).size, seconds * 32000 * 8);
        // Status 0 only when every frame equals the native render's, bit for bit.
        execFileSync(soundMatch, [musicModule, '32000', recording, String(seconds)], { stdio: 'pipe' });
      } finally {
        fs.rmSync(recording, { force: true });
      }
      assert.deepEqual(page.messages, expectedMessages);
      await page.close();
    });
  }

  it('advances 50 steps a second whatever the display\'s rate', async () => {
    const tab = await startIntro(session);
    await tab.waitForFunction(() => Module._toviIntroFrame() > 10);
    const rate = await tab.evaluate(async () => {
      const startFrame = Module._toviIntroFrame();
      const startTime = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 4000));
      return (Module._toviIntroFrame() - startFrame) / ((performance.now() - startTime) / 1000);
    });
    assert.ok(Math.abs(rate - 50) <= 2.5, `${rate.toFixed(2)} steps a second`);
    assert.deepEqual(tab.messages, []);
    await tab.close();
  });

  it('fits any window size; switches to a letterboxed fullscreen and back with Alt+Enter and a double click', async () => {
    const tab = await startIntro(session, { held: true });
    let shown = 700;
    // Input waits for the next update, and the switch it asks for happens in
    // the update after that, as on the desktop.
    const twoFrames = () => tab.evaluate((n) => { Module._toviIntroStepTo(n); Module._toviIntroStepTo(n + 1); }, (shown += 2) - 1);
    const switchedBy = async (action, fullscreen) => {
      await action();
      await twoFrames();
      await tab.waitForFunction((wanted) => (document.fullscreenElement !== null) === wanted, {}, fullscreen);
    };
    await tab.evaluate(() => Module._toviIntroStepTo(700));
    const before = await canvasPixels(tab);

    await switchedBy(() => altEnter(tab), true);
    assert.ok(await tab.evaluate(() => document.fullscreenElement === document.querySelector('canvas.tovi-display')));
    await twoFrames();
    const picture = await canvasPixels(tab);
    assert.notDeepEqual(picture, before);
    // 1000 x 500 screen: the 4:3 picture is 667 x 500 between black bars.
    const shot = readPng(await tab.screenshot({ type: 'png' }));
    const scale = shot.height / height;
    const left = (shot.width - width * scale) / 2;
    const at = (x, y) => [...shot.pixels.subarray((y * shot.width + x) * shot.channels, (y * shot.width + x) * shot.channels + 3)];
    for (const x of [0, 50, Math.floor(left) - 2, Math.ceil(left + width * scale) + 1, shot.width - 1]) {
      for (const y of [0, 250, shot.height - 1]) assert.deepEqual(at(x, y), [0, 0, 0], `bar at ${x},${y}`);
    }
    // Nearest neighbour: a screen pixel well inside a picture pixel is that pixel exactly.
    let checked = 0;
    for (let y = 0; y < shot.height; y += 7) {
      for (let x = Math.ceil(left); x < left + width * scale; x += 5) {
        const sourceX = (x + 0.5 - left) / scale, sourceY = (y + 0.5) / scale;
        if (Math.abs((sourceX % 1) - 0.5) > 0.3 || Math.abs((sourceY % 1) - 0.5) > 0.3) continue;
        const source = (Math.floor(sourceY) * width + Math.floor(sourceX)) * 4;
        assert.deepEqual(at(x, y), [...picture.subarray(source, source + 3)], `screen ${x},${y}`);
        ++checked;
      }
    }
    assert.ok(checked > 1000, `${checked} pixels checked`);

    await switchedBy(() => altEnter(tab), false);
    // Back in the page at the picture's own size, whatever the window's,
    // shrunk only below it.
    assert.deepEqual(await canvasSize(tab), [400, 300]);
    for (const [viewport, size] of [[[1300, 950], [400, 300]], [[300, 600], [300, 225]], [[1000, 500], [400, 300]]]) {
      await tab.setViewport({ width: viewport[0], height: viewport[1] });
      await canvasSized(tab, size);
    }
    await switchedBy(() => tab.click('canvas.tovi-display', { count: 2 }), true);
    await switchedBy(() => tab.click('canvas.tovi-display', { count: 2 }), false);
    assert.deepEqual(tab.messages, []);
    await tab.close();
  });

  it('zooms by whole steps chosen in the canvas\'s menu, by keys and by mouse, offering only the zooms that fit', async () => {
    const tab = await startIntro(session, { held: true });
    await tab.evaluate(() => Module._toviIntroStepTo(700));
    const picture = await canvasPixels(tab);
    // 1700 x 1250 holds the 400 x 300 picture four times, not eight.
    await resize(tab, [1700, 1250]);
    await canvasSized(tab, [400, 300]);

    // The keys of the desktop's system menu open it; Escape closes it and no more.
    await tab.keyboard.down('Shift');
    await tab.keyboard.press('F10');
    await tab.keyboard.up('Shift');
    assert.deepEqual(await menuItems(tab), ['Original Size', '2x Zoom', '4x Zoom', 'Fullscreen']);
    await tab.keyboard.press('Escape');
    assert.deepEqual(await menuItems(tab), null);
    assert.ok(await tab.$('canvas.tovi-display'), 'the intro runs on');

    await tab.keyboard.press('ContextMenu');
    await tab.keyboard.press('ArrowDown');
    await tab.keyboard.press('ArrowDown');
    await tab.keyboard.press('Enter');
    assert.deepEqual(await menuItems(tab), null);
    await canvasSized(tab, [1600, 1200]);
    await assertBlocks(tab, picture, 4);

    // A page too small for the chosen zoom shows the largest that fits, and
    // offers no more; the chosen one comes back with the room.
    await resize(tab, [1000, 700]);
    await canvasSized(tab, [800, 600]);
    await tab.click('canvas.tovi-display', { button: 'right' });
    assert.deepEqual(await menuItems(tab), ['Original Size', '2x Zoom', 'Fullscreen']);
    await tab.keyboard.press('Escape');
    await resize(tab, [1700, 1250]);
    await canvasSized(tab, [1600, 1200]);

    // By mouse: a right click on the canvas, a click on the item.
    await tab.click('canvas.tovi-display', { button: 'right', offset: { x: 100, y: 100 } });
    const items = await tab.$$('.tovi-menu [role=menuitem]');
    await items[1].click();
    assert.deepEqual(await menuItems(tab), null);
    await canvasSized(tab, [800, 600]);
    await assertBlocks(tab, picture, 2);

    // Upward from the first item wraps round to the last.
    await tab.keyboard.press('ContextMenu');
    await tab.keyboard.press('ArrowUp');
    await tab.keyboard.press('ArrowUp');
    await tab.keyboard.press('ArrowUp');
    await tab.keyboard.press('ArrowUp');
    await tab.keyboard.press('Enter');
    await canvasSized(tab, [400, 300]);
    await assertBlocks(tab, picture, 1);
    assert.equal(await frame(tab), 700);
    assert.deepEqual(tab.messages, []);
    await tab.close();
  });

  it('ends on Escape with an end screen that plays again from the first frame', async () => {
    const tab = await startIntro(session);
    await tab.waitForFunction(() => Module._toviIntroFrame() > 20);
    await tab.keyboard.press('Escape');
    await tab.waitForFunction(() => !document.getElementById('screen').hidden);
    assert.equal(await tab.$eval('#action', (button) => button.textContent), 'Play again');
    assert.equal(await tab.$('canvas.tovi-display'), null);
    const ended = await frame(tab);
    await sleep(200);
    assert.equal(await frame(tab), ended, 'no frames after the end');

    await tab.click('#screen');
    await tab.waitForSelector('canvas.tovi-display');
    await tab.waitForFunction(() => Module._toviIntroFrame() >= 1);
    assert.ok(await frame(tab) < ended, 'started again from the first frame');
    assert.deepEqual(tab.messages, []);
    await tab.close();
  });

  it('opens from disk as a single file', async () => {
    const tab = await startIntro(session, { page: 'file://' + path.resolve(pages, 'intro-single.html') });
    await tab.waitForFunction(() => Module._toviIntroFrame() > 5);
    assert.deepEqual(tab.messages, []);
    await tab.close();
  });
});

describe('display library example page', () => {
  let session;
  before(async () => { session = await Session.open(pages); });
  after(async () => { await session.close(); });

  it('animates in a canvas at its own size and closes on Escape', async () => {
    const tab = await session.page('example_float_animation.html');
    await tab.waitForSelector('canvas.tovi-display');
    const first = await canvasPixels(tab);
    await sleep(300);
    const later = await canvasPixels(tab);
    assert.notDeepEqual(first, later, 'the plasma moves');
    assert.equal(await tab.title(), 'tovi float animation');
    // 320 x 240 fits 1000 x 500 twice: the menu offers 2x, which is the library's.
    assert.deepEqual(await tab.$eval('canvas.tovi-display', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]),
                     [320, 240, 320, 240]);
    await tab.click('canvas.tovi-display', { button: 'right' });
    assert.deepEqual(await menuItems(tab), ['Original Size', '2x Zoom', 'Fullscreen']);
    await tab.keyboard.press('ArrowDown');
    await tab.keyboard.press('Enter');
    await canvasSized(tab, [640, 480]);
    await tab.keyboard.press('Escape');
    await tab.waitForFunction(() => document.querySelector('canvas.tovi-display') === null);
    assert.deepEqual(tab.messages, []);
    await tab.close();
  });
});

describe('canvas display input', () => {
  let session;
  before(async () => { session = await Session.open(testPages); });
  after(async () => { await session.close(); });

  it('hands keys with the desktop\'s codes and the mouse in display pixels to the listener', async () => {
    const tab = await session.page('web_listener_page.html');
    await tab.waitForSelector('canvas.tovi-display');
    const log = () => tab.evaluate(() => UTF8ToString(Module._toviListenerLog()));
    // 200 x 100 at its own size in the 1000 x 500 page.
    const box = await tab.$eval('canvas.tovi-display', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width]; });
    assert.equal(box[2], 200);
    for (const key of ['KeyA', 'Enter', 'Minus', 'F2']) await tab.keyboard.press(key);
    // Alt+Enter is the display's own, into fullscreen and out: not for the listener.
    await altEnter(tab);
    await tab.waitForFunction(() => document.fullscreenElement !== null);
    await altEnter(tab);
    await tab.waitForFunction(() => document.fullscreenElement === null);
    await tab.mouse.move(box[0] + 10.5, box[1] + 5.5);
    await tab.mouse.down({ button: 'right' });
    await tab.mouse.up({ button: 'right' });
    await tab.waitForFunction(() => UTF8ToString(Module._toviListenerLog()).includes('release'));
    // The right button also opened the canvas's menu, whose keys are its own:
    // Escape closes the menu and reaches nothing else.
    assert.ok(await tab.$('.tovi-menu'));
    await tab.keyboard.press('Escape');
    assert.equal(await tab.$('.tovi-menu'), null);
    // Escape reaches the listener, then closes the display.
    await tab.keyboard.press('Escape');
    await tab.waitForFunction(() => UTF8ToString(Module._toviListenerLog()).includes('closed'));
    // As on the desktop, the Enter of Alt+Enter still reports its release.
    const lines = (await log()).split('\n').filter((line) => line !== 'up 27'); // may come after the close
    assert.deepEqual(lines, [
      'open 200',
      'down 65', 'up 65', 'down 10', 'up 10', 'down 108', 'up 108', 'down 113', 'up 113',
      'down 18', 'up 10', 'up 18', 'down 18', 'up 10', 'up 18',
      'press 001 10.5 5.5', 'release 000 10.5 5.5',
      'down 27', 'closed', '']);
    assert.equal(await tab.$('canvas.tovi-display'), null);
    assert.deepEqual(tab.messages, []);
    await tab.close();
  });
});
