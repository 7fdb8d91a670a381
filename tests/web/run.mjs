// Browser tests of the WebAssembly build: serves build-web/ on a free localhost port and
// drives Debian's chromium, headless, WebGL 2 through SwiftShader, with puppeteer-core.
//   node tests/web/run.mjs BUILD_WEB_DIR      (scripts/web --test runs it)
// 1. "?autoplay": the built-in player finishes the first level; after a reload the cash it
//    earned is still there.
// 2. A finger taps NEXT on the briefing/instruction panel: the instruction line changes.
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

async function test(name, body) {
  const browser = await openBrowser();
  try {
    await body(browser);
    console.log(`PASS ${name}`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}: ${e.message}`);
  } finally {
    await browser.close();
  }
}

await test('autoplay finishes the first level and the cash survives a reload', async browser => {
  const page = await openPage(browser);
  const first = page.waitLine(/^First frame after/, minutes(2));
  const finished = page.waitLine(/^Autopilot finished the level/, minutes(20));
  await page.goto(base + '?autoplay');
  console.log('  ' + await first);
  await new Promise(ok => setTimeout(ok, 5000));  // past the splash, into the level
  const times = (await frameTimes(page, 5000)).sort((a, b) => a - b);
  console.log(`  first level: median frame ${times[times.length >> 1].toFixed(1)} ms over ${times.length} frames`);
  console.log('  ' + await finished);
  // The saved count moves once the write of the finished level is in IndexedDB.
  const saved = await page.evaluate(() => Module.savedCount);
  await page.waitForFunction(n => Module.savedCount > n, { timeout: minutes(1) }, saved);
  const cash = await pref(page, 'Earning');
  if (!(cash > 0)) throw new Error(`no cash earned (Earning = ${cash})`);
  const again = page.waitLine(/^First frame after/, minutes(2));
  await page.goto(base);
  await again;
  const kept = await pref(page, 'Earning');
  if (kept !== cash) throw new Error(`cash after the reload is ${kept}, was ${cash}`);
  console.log(`  cash ${cash} kept after the reload`);
});

await test('a finger on NEXT moves the instruction line on', async browser => {
  const page = await openPage(browser, { touch: true });
  const first = page.waitLine(/^First frame after/, minutes(2));
  await page.goto(base);
  await first;
  // The level opens with its instruction panel and NEXT on it.
  const next = await page.waitForFunction(() => {
    const p = Module._farmsim_screen_texts();
    const texts = JSON.parse(UTF8ToString(p));
    Module._free(p);
    return texts.find(t => t.text === 'NEXT' && t.width > 0) || false;
  }, { timeout: minutes(3), polling: 500 }).then(h => h.jsonValue());
  const before = (await screenTexts(page)).map(t => t.text);
  // Typing must be done: wait until the texts stand still for a second.
  let still = before;
  for (let i = 0; i < 60; i++) {
    await new Promise(ok => setTimeout(ok, 1000));
    const now = (await screenTexts(page)).map(t => t.text);
    if (JSON.stringify(now) === JSON.stringify(still)) break;
    still = now;
  }
  await page.touchscreen.tap(next.x + next.width / 2, next.y + next.height / 2);
  await page.waitForFunction(old => {
    const p = Module._farmsim_screen_texts();
    const texts = JSON.parse(UTF8ToString(p)).map(t => t.text);
    Module._free(p);
    return JSON.stringify(texts) !== old;
  }, { timeout: 20000, polling: 200 }, JSON.stringify(still));
  const after = (await screenTexts(page)).map(t => t.text);
  const changed = after.filter(t => !still.includes(t));
  console.log(`  after the tap: ${JSON.stringify(changed).slice(0, 200)}`);
});

server.close();
process.exit(failures ? 1 : 0);
