// Browser tests of the WebAssembly build: serves build-web/ on a free localhost port and
// drives Debian's chromium, headless, WebGL 2 through SwiftShader, with puppeteer-core.
//   node tests/web/run.mjs BUILD_WEB_DIR      (scripts/web --test runs it)
// 1. "?autoplay": the built-in player finishes the first level; the page reloads the moment
//    the level-complete panel is up, and the cash it earned is still there.
// 2. With a finger: through the menus into the first level, NEXT moves the instruction line
//    on; hiding the page pauses the level and it is still paused on return; the device's
//    tilt steers the way the phone is turned, whichever way round it is held.
// Prints the time to the first frame and the frame time of the first level.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const dir = path.resolve(process.argv[2] || 'build-web');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'farmsim.html';
  const file = path.join(dir, path.normalize(name));
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise(ok => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/farmsim.html`;

const minutes = n => n * 60 * 1000;
let failures = 0;

async function openBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'],
  });
}

// A page with its console collected and a promise for each awaited line.
async function openPage(browser, { touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
  page.lines = [];
  page.waiters = [];
  page.on('console', msg => {
    const text = msg.text();
    page.lines.push(text);
    if (process.env.FARMSIM_WEB_TRACE) console.log('  page: ' + text);
    page.waiters = page.waiters.filter(w => !(w.re.test(text) && (w.ok(text), true)));
  });
  page.on('pageerror', e => page.lines.push('page error: ' + e.message));
  page.waitLine = (re, ms) => new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`no console line ${re} in ${ms / 1000} s; last lines:\n` +
                                                 page.lines.slice(-15).join('\n'))), ms);
    page.waiters.push({ re, ok: text => { clearTimeout(timer); ok(text); } });
  });
  return page;
}

const sleep = ms => new Promise(ok => setTimeout(ok, ms));
const pref = (page, key) => page.evaluate(k => Module.ccall('farmsim_pref_int', 'number', ['string'], [k]), key);
const screenTexts = page => page.evaluate(() => {
  const p = Module._farmsim_screen_texts();
  const json = UTF8ToString(p);
  Module._free(p);
  return JSON.parse(json);
});
// Frame times in ms over `ms` of wall-clock time, measured by the page's animation frames.
const frameTimes = (page, ms) => page.evaluate(ms => new Promise(done => {
  const times = [];
  let last = performance.now();
  const end = last + ms;
  function tick(now) {
    times.push(now - last);
    last = now;
    if (now < end) requestAnimationFrame(tick); else done(times);
  }
  requestAnimationFrame(tick);
}), ms);

// FARMSIM_WEB_ONLY=WORDS runs only the tests whose name has them.
async function test(name, body) {
  if (process.env.FARMSIM_WEB_ONLY && !name.includes(process.env.FARMSIM_WEB_ONLY)) return;
  const browser = await openBrowser();
  try {
    await body(browser);
    console.log(`PASS ${name}`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}: ${e.message}`);
    // What the screen showed, for the one reading the failure.
    const pages = await browser.pages();
    if (process.env.FARMSIM_WEB_SHOTS && pages.length)
      await pages[pages.length - 1].screenshot({ path: path.join(process.env.FARMSIM_WEB_SHOTS, 'failure.png') });
  } finally {
    await browser.close();
  }
}


const textsNow = () => {
  const p = Module._farmsim_screen_texts();
  const texts = JSON.parse(UTF8ToString(p));
  Module._free(p);
  return texts.filter(t => t.width > 0);
};
const driveState = page => page.evaluate(() => {
  const p = Module._farmsim_drive_state();
  const state = JSON.parse(UTF8ToString(p));
  Module._free(p);
  return state;
});
// Waits for a text on screen; its rectangle.
const waitText = (page, text, ms = minutes(1)) =>
  page.waitForFunction(`(${textsNow})().find(t => t.text === ${JSON.stringify(text)}) || false`,
                       { timeout: ms, polling: 250 }).then(h => h.jsonValue())
    .catch(async e => { throw new Error(`no "${text}" on screen (${e.message}); on screen: ` +
                                        (await screenTexts(page)).map(t => t.text).join(' | ').slice(0, 400)); });
const gone = (page, text, ms = 20000) =>
  page.waitForFunction(`!(${textsNow})().some(t => t.text === ${JSON.stringify(text)})`, { timeout: ms, polling: 100 });
const tap = (page, r) => page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
// Taps a text once it is on screen; a full-screen advert in the way is closed first, with
// its "X", as a player does.
async function tapText(page, text) {
  for (let i = 0; i < 5; i++) {
    const r = await page.waitForFunction(`(() => { const t = (${textsNow})();
        return t.find(t => t.text === 'X') || t.find(t => t.text === ${JSON.stringify(text)}) || false; })()`,
      { timeout: minutes(1), polling: 250 }).then(h => h.jsonValue()).catch(() => null);
    if (!r) break;
    await tap(page, r);
    if (r.text === text) return r;
    await gone(page, 'X');
  }
  return waitText(page, text, 1);
}
// The texts once they stand still for a second (a typed line is done).
async function settledTexts(page) {
  let still = (await screenTexts(page)).map(t => t.text);
  for (let i = 0; i < 60; i++) {
    await sleep(1000);
    const now = (await screenTexts(page)).map(t => t.text);
    if (JSON.stringify(now) === JSON.stringify(still)) break;
    still = now;
  }
  return still;
}

await test('autoplay finishes the first level and the cash survives a reload right after it', async browser => {
  const page = await openPage(browser);
  // The moment the game says the level is done, the page goes: nothing is waited for.
  await page.evaluateOnNewDocument(() => {
    if (!location.search.includes('autoplay')) return;
    const log = console.log.bind(console);
    console.log = text => {
      log(text);
      if (!String(text).startsWith('Autopilot finished')) return;
      sessionStorage.setItem('cashAtFinish', Module.ccall('farmsim_pref_int', 'number', ['string'], ['Earning']));
      location.replace(location.pathname);
    };
  });
  const first = page.waitLine(/^First frame after/, minutes(2));
  const inLevel = page.waitLine(/Autopilot: walking to the tractor/, minutes(3));
  const finished = page.waitLine(/^Autopilot finished the level/, minutes(20));
  await page.goto(base + '?autoplay');
  console.log('  ' + await first);
  await inLevel;
  const times = (await frameTimes(page, 5000)).sort((a, b) => a - b);
  console.log(`  first level: median frame ${times[times.length >> 1].toFixed(1)} ms over ${times.length} frames`);
  const again = page.waitLine(/^First frame after/, minutes(20));
  console.log('  ' + await finished);
  await again;
  const cash = Number(await page.evaluate(() => sessionStorage.getItem('cashAtFinish')));
  if (!(cash > 0)) throw new Error(`no cash earned (Earning = ${cash})`);
  const kept = await pref(page, 'Earning');
  if (kept !== cash) throw new Error(`cash after the reload is ${kept}, was ${cash} when the level-complete panel came up`);
  console.log(`  cash ${cash} kept after a reload the moment the level was complete`);
});

await test('a finger plays into the level; a hidden page pauses it; tilt steers the way the phone turns', async browser => {
  const page = await openPage(browser, { touch: true });
  const first = page.waitLine(/^First frame after/, minutes(2));
  await page.goto(base);
  await first;
  for (const button of ['ACCEPT', 'CLOSE', 'PLAY', 'SELECT', 'WHEAT FARMING', '1', 'PLAY']) {
    await tapText(page, button);
    if (process.env.FARMSIM_WEB_TRACE) console.log('  tapped ' + button);
    if (button === 'CLOSE' || button === 'PLAY' || button === 'SELECT') await gone(page, button, minutes(2));
  }
  // The level opens with its instruction panel and NEXT on it.
  await waitText(page, 'NEXT', minutes(3));
  const before = await settledTexts(page);
  await tapText(page, 'NEXT');
  await page.waitForFunction(old => JSON.stringify((() => {
    const p = Module._farmsim_screen_texts();
    const texts = JSON.parse(UTF8ToString(p)).map(t => t.text);
    Module._free(p);
    return texts;
  })()) !== old, { timeout: 20000, polling: 200 }, JSON.stringify(before));
  const after = (await screenTexts(page)).map(t => t.text);
  console.log(`  after the tap: ${JSON.stringify(after.filter(t => !before.includes(t))).slice(0, 200)}`);
  // Through the rest of the lines to the farmer's own controls.
  while ((await screenTexts(page)).some(t => t.text === 'NEXT')) {
    await settledTexts(page);
    if (!(await screenTexts(page)).some(t => t.text === 'NEXT')) break;
    await tapText(page, 'NEXT');
    await sleep(500);
  }
  if ((await screenTexts(page)).some(t => t.text === 'PAUSED')) throw new Error('paused before the page was hidden');

  // The page hidden and shown again, as a phone does when the player switches apps.
  const visibility = hidden => page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  await waitText(page, 'PAUSED', 5000);
  await visibility(false);
  await sleep(1000);
  await waitText(page, 'PAUSED', 1000).catch(() => { throw new Error('the pause panel closed by itself on return'); });
  await tapText(page, 'RESUME');
  await gone(page, 'PAUSED');

  // Tilt: the side of the phone nearer the player's right hand going down steers right.
  // Held with its top to the left (screen angle 90) that lowers the phone's bottom end
  // (beta up); held the other way round (270) it lowers the top (beta down).
  const cases = [
    { angle: 90, type: 'landscapePrimary', beta: 20, steer: +1 },
    { angle: 90, type: 'landscapePrimary', beta: -20, steer: -1 },
    { angle: 270, type: 'landscapeSecondary', beta: 20, steer: -1 },
    { angle: 270, type: 'landscapeSecondary', beta: -20, steer: +1 },
  ];
  const cdp = await page.target().createCDPSession();
  for (const c of cases) {
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width: 1280, height: 720, deviceScaleFactor: 1, mobile: true,
      screenOrientation: { type: c.type, angle: c.angle } });
    await page.evaluate(beta => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',
      { alpha: 0, beta, gamma: -40 })), c.beta);
    await sleep(300);
    const state = await driveState(page);
    if (Math.sign(state.tiltSteer) !== c.steer || Math.abs(state.tilt - c.steer * 20 / 45) > 0.01)
      throw new Error(`screen at ${c.angle}, beta ${c.beta}: tilt ${state.tilt}, steering ${state.tiltSteer}; ` +
                      `wanted ${c.steer > 0 ? 'right' : 'left'}`);
  }
  console.log('  tilt steers right and left as the phone turns, held either way round');
});

server.close();
process.exit(failures ? 1 : 0);
