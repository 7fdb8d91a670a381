// Browser tests of the WebAssembly build: serves build-web/ on a free localhost port and
// drives Debian's chromium, headless, WebGL 2 through SwiftShader, with puppeteer-core.
//   node tests/web/run.mjs BUILD_WEB_DIR      (scripts/web --test runs it)
// 1. "?autoplay": the built-in player finishes the first level; the page reloads the moment
//    the level-complete panel is up, and the cash it earned is still there. The buttons wear
//    their key hints, as on the desktop.
// 2. With fingers, on a desktop's screen (1280x720 CSS px at pixel ratio 1) and on a phone's
//    (915x412 at 2.6), each button tapped where it is drawn: through the menus into the first
//    level, NEXT moves the instruction line on. On the phone also: hiding the page pauses the
//    level and it is still paused on return; the device's tilt steers the way the phone is
//    turned, whichever way round it is held; the joystick walks the farmer to the tractor by
//    the arrow over his head, and two fingers hold the pedal and a steering button at once.
//    No key hints are drawn on the touch screen. The walk runs on a held clock, a fixed
//    number of game frames between two moves of the finger, so it goes the same way however
//    slowly the page runs. A fresh game on the phone starts at the settings' medium with its
//    3D view at no more than 1.5 pixels a point.
// 3. Upright (412x915): the screen at ratio 2.6, scaled to its CSS size, looks like the
//    same screen at ratio 1, and a click lands on the button drawn there at both.
// Prints the time to the first frame and the frame time of the first level, and on the
// phone's screen that frame against a raw WebGL 2 loop drawing as many triangles.
// FARMSIM_WEB_TRACE=1 prints the page's console, FARMSIM_WEB_SHOTS=DIR keeps a picture of the
// screen at a failure, FARMSIM_WEB_ONLY=WORDS runs only the tests whose name has them.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../app/web/serve.mjs';

const dir = path.resolve(process.argv[2] || 'build-web');
// The same server as `scripts/web --serve`, on this machine's loopback only.
const server = await serve(dir, { host: '127.0.0.1', port: 0 });
const origin = `http://127.0.0.1:${server.address().port}`;
const base = `${origin}/farmsim.html`;

const minutes = n => n * 60 * 1000;
let failures = 0;

async function openBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    dumpio: !!process.env.FARMSIM_WEB_DUMPIO,  // the browser's own output, for a crash
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'],
  });
}

// A page with its console collected and a promise for each awaited line.
// `screen`: the viewport in CSS pixels and its device pixel ratio.
const desktop = { width: 1280, height: 720, ratio: 1 };
const phone = { width: 915, height: 412, ratio: 2.6 };
const portrait = { width: 412, height: 915, ratio: 2.6 };
const named = s => `${s.width}x${s.height} at ratio ${s.ratio}`;
async function openPage(browser, { touch = false, screen = desktop } = {}) {
  const page = await browser.newPage();
  page.screenSize = screen;
  await page.setViewport({ width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio,
                           hasTouch: touch, isMobile: touch });
  page.lines = [];
  page.waiters = [];
  page.on('console', msg => {
    const text = msg.text();
    page.lines.push(text);
    if (process.env.FARMSIM_WEB_TRACE) console.log('  page: ' + text);
    page.waiters = page.waiters.filter(w => !(w.re.test(text) && (w.ok(text), true)));
  });
  page.on('pageerror', e => page.lines.push('page error: ' + e.message));
  page.on('framenavigated', f => { if (process.env.FARMSIM_WEB_TRACE) console.log('  navigated: ' + f.url()); });
  page.on('error', e => console.log(`  the page crashed: ${e.message}; last lines:\n    ` + page.lines.slice(-8).join('\n    ')));
  page.waitLine = (re, ms) => new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`no console line ${re} in ${ms / 1000} s; last lines:\n` +
                                                 page.lines.slice(-15).join('\n'))), ms);
    page.waiters.push({ re, ok: text => { clearTimeout(timer); ok(text); } });
  });
  return page;
}

const sleep = ms => new Promise(ok => setTimeout(ok, ms));
const pref = (page, key) => page.evaluate(k => Module.ccall('farmsim_pref_int', 'number', ['string'], [k]), key);
const drawnHints = page => page.evaluate(() => {
  const p = Module._farmsim_drawn_hints();
  const hints = JSON.parse(UTF8ToString(p));
  Module._free(p);
  return hints;
});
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

// The graphics in force: { level, chosen, window: [w, h], view: [w, h] } in pixels.
const graphics = page => page.evaluate(() => {
  const p = Module._farmsim_graphics();
  const g = JSON.parse(UTF8ToString(p));
  Module._free(p);
  return g;
});
const median = list => [...list].sort((a, b) => a - b)[list.length >> 1];

// The work of a frame, as the report compares it: from the start of an animation frame's
// drawing callback until the GL has finished what it drew (a one-pixel read waits for
// that), so neither the display's 60 frames a second nor the browser's queueing of frames
// hides it; and the WebGL draw calls and triangles it made. In the page `gl`, for `frames`
// frames that drew; installs itself on the page's first call.
function measureFrames(glOf, frames) {
  const p = WebGL2RenderingContext.prototype;
  if (!p.counted) {
    p.counted = { calls: 0, triangles: 0 };
    const wrap = (name, triangles) => {
      const plain = p[name];
      p[name] = function (...a) {
        p.counted.calls++;
        if (a[0] === this.TRIANGLES) p.counted.triangles += triangles(a);
        return plain.apply(this, a);
      };
    };
    wrap('drawArrays', a => a[2] / 3);
    wrap('drawElements', a => a[1] / 3);
    wrap('drawArraysInstanced', a => a[2] / 3 * a[3]);
    wrap('drawElementsInstanced', a => a[1] / 3 * a[4]);
    const plainFrame = window.requestAnimationFrame.bind(window);
    const pixel = new Uint8Array(4);
    window.requestAnimationFrame = callback => plainFrame(now => {
      const start = performance.now(), calls = p.counted.calls, triangles = p.counted.triangles;
      callback(now);
      if (p.counted.calls === calls || !p.measured) return;
      const gl = p.measured.gl;
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      p.measured.frames.push({ ms: performance.now() - start, calls: p.counted.calls - calls,
                               triangles: p.counted.triangles - triangles });
      if (p.measured.frames.length >= p.measured.wanted) { p.measured.done(p.measured.frames); p.measured = null; }
    });
  }
  return new Promise(done => { p.measured = { gl: glOf(), frames: [], wanted: frames, done }; });
}
const gameFrames = (page, frames) =>
  page.evaluate(`(${measureFrames})(() => window.GLctx || Module.ctx, ${frames})`);

// The floor for a frame of that many triangles on this browser: a page of its own on the
// same screen, a plain WebGL 2 loop drawing `triangles` lit triangles in `calls` draw calls
// each animation frame, a grid over the whole canvas at the screen's pixels with depth
// testing, nothing else; measured as the game's frames are.
async function rawLoopFrames(browser, screen, { calls, triangles }, frames) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio,
                             hasTouch: true, isMobile: true });
    await page.setContent('<body style="margin:0;overflow:hidden"><canvas style="display:block;width:100vw;height:100vh"></canvas></body>');
    await page.evaluate(({ calls, triangles }) => {
      const canvas = document.querySelector('canvas');
      canvas.width = Math.round(innerWidth * devicePixelRatio);
      canvas.height = Math.round(innerHeight * devicePixelRatio);
      const gl = window.rawGl = canvas.getContext('webgl2', { antialias: false });
      if (!gl) throw new Error('no WebGL 2 for the raw loop');
      const shader = (type, text) => {
        const s = gl.createShader(type);
        gl.shaderSource(s, '#version 300 es\nprecision mediump float;\n' + text);
        gl.compileShader(s);
        return s;
      };
      const program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER,
        'in vec3 p; in vec3 n; out vec3 c; void main() { gl_Position = vec4(p, 1.0);' +
        ' c = vec3(0.35, 0.6, 0.25) * max(dot(n, normalize(vec3(0.3, 0.9, 0.3))), 0.2); }'));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER, 'in vec3 c; out vec4 o; void main() { o = vec4(c, 1.0); }'));
      gl.bindAttribLocation(program, 0, 'p');
      gl.bindAttribLocation(program, 1, 'n');
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
      // Two triangles a cell of a grid over the canvas, each cell at a depth and facing of its own.
      const cells = Math.max(1, Math.ceil(triangles / 2)), side = Math.ceil(Math.sqrt(cells));
      const data = new Float32Array(cells * 6 * 6);
      let k = 0;
      for (let i = 0; i < cells; i++) {
        const x0 = -1 + 2 * (i % side) / side, y0 = -1 + 2 * Math.floor(i / side) / side, d = 2 / side;
        const z = (i % 7) / 10, n = [Math.sin(i), 1, Math.cos(i)];
        for (const [x, y] of [[0, 0], [1, 0], [1, 1], [0, 0], [1, 1], [0, 1]]) {
          data.set([x0 + x * d, y0 + y * d, z, ...n], k);
          k += 6;
        }
      }
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
      gl.bindVertexArray(gl.createVertexArray());
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 24, 0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 24, 12);
      gl.useProgram(program);
      gl.enable(gl.DEPTH_TEST);
      gl.viewport(0, 0, canvas.width, canvas.height);
      const vertices = cells * 6, perCall = Math.max(3, Math.ceil(vertices / Math.max(1, calls) / 3) * 3);
      const frame = () => {
        gl.clearColor(0.5, 0.7, 0.9, 1);
        gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
        for (let first = 0; first < vertices; first += perCall)
          gl.drawArrays(gl.TRIANGLES, first, Math.min(perCall, vertices - first));
        requestAnimationFrame(frame);
      };
      window.startRawLoop = () => requestAnimationFrame(frame);
    }, { calls, triangles });
    return await page.evaluate(`(() => { const frames = (${measureFrames})(() => window.rawGl, ${frames + 5});
                                         startRawLoop(); return frames; })()`).then(f => f.slice(5));
  } finally {
    await page.close();
  }
}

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
    if (process.env.FARMSIM_WEB_TRACE) console.log(e.stack);
    // What the screen showed, for the one reading the failure (a browser that no longer
    // answers gives none).
    if (process.env.FARMSIM_WEB_SHOTS && browser) {
      const shot = async () => {
        const pages = await browser.pages();
        if (pages.length) await pages[pages.length - 1].screenshot({ path: path.join(process.env.FARMSIM_WEB_SHOTS, 'failure.png') });
      };
      await Promise.race([shot(), sleep(10000)]).catch(() => {});
    }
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
// A finger on the middle of a rectangle, which must be on the screen: a control the player
// cannot see cannot be tapped either.
const tap = (page, r) => {
  const x = r.x + r.width / 2, y = r.y + r.height / 2, s = page.screenSize;
  if (!(x >= 0 && y >= 0 && x < s.width && y < s.height))
    throw new Error(`"${r.text || r.control}" is off the ${named(s)} screen, at ${JSON.stringify(r)}`);
  return page.touchscreen.tap(x, y);
};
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

await test('the server sends each file compressed as the browser accepts it, with its type and cache headers', async () => {
  const wasm = fs.readFileSync(path.join(dir, 'farmsim.wasm'));
  const brotli = fs.existsSync(path.join(dir, 'farmsim.wasm.br'));
  const cases = [
    { accept: 'gzip, deflate, br', encoding: brotli ? 'br' : 'gzip' },
    { accept: 'gzip', encoding: 'gzip' },
    { accept: '', encoding: null },
  ];
  // Node's fetch asks for compression itself and undoes it: the raw answer comes by http.
  const http = await import('node:http');
  const get = (name, headers) => new Promise((ok, fail) => http.get(origin + name, { headers }, res => {
    const parts = [];
    res.on('data', d => parts.push(d));
    res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
  }).on('error', fail));
  for (const c of cases) {
    const r = await get('/farmsim.wasm', { 'Accept-Encoding': c.accept });
    const got = r.headers['content-encoding'] || null;
    if (r.status !== 200 || got !== c.encoding)
      throw new Error(`asked with "${c.accept}": status ${r.status}, encoding ${got}, wanted ${c.encoding}`);
    const plain = got === 'br' ? zlib.brotliDecompressSync(r.body) : got === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
    if (!plain.equals(wasm)) throw new Error(`asked with "${c.accept}": the bytes are not the game's`);
    if (r.headers['content-type'] !== 'application/wasm' || r.headers['cache-control'] !== 'no-cache' ||
        r.headers['vary'] !== 'Accept-Encoding')
      throw new Error(`asked with "${c.accept}": headers ${JSON.stringify(r.headers)}`);
    const again = await get('/farmsim.wasm', { 'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag });
    if (again.status !== 304 || again.body.length) throw new Error(`asked again unchanged: status ${again.status}`);
  }
  for (const name of ['/../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/missing.js'])
    if ((await get(name, {})).status !== 404) throw new Error(`${name} was not refused`);
  const manifest = await get('/farmsim.webmanifest', {});
  if (manifest.headers['content-type'] !== 'application/manifest+json') throw new Error('the manifest is not sent as one');
  const size = ending => ['farmsim.html', 'farmsim.js', 'farmsim.wasm', 'farmsim.data']
    .reduce((n, f) => n + fs.statSync(path.join(dir, f + ending)).size, 0);
  const kib = n => (n / 1024).toFixed(0) + ' KiB';
  console.log(`  the page's download: ${kib(size(''))}, ${kib(size('.gz'))} gzip` + (brotli ? `, ${kib(size('.br'))} brotli` : ''));
});

await test('the loading screen fills one bar with its percentage; the game is installable and starts with no network after the first visit', async browser => {
  const page = await openPage(browser, { touch: true, screen: phone });
  // Every wording of the loading screen, as the player reads it, from the first.
  await page.evaluateOnNewDocument(() => {
    window.loadingSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      const note = () => window.loadingSeen.push(status.textContent);
      note();
      new MutationObserver(note).observe(status, { childList: true, characterData: true, subtree: true });
    });
  });
  const first = page.waitLine(/^First frame after/, minutes(2));
  const started = Date.now();
  await page.goto(base);
  console.log('  ' + await first);
  await waitText(page, 'ACCEPT');
  console.log(`  first tappable screen (the privacy notice) after ${Date.now() - started} ms`);
  const seen = await page.evaluate(() => window.loadingSeen);
  const bars = await page.evaluate(() => document.querySelectorAll('#bar').length);
  let last = -1;
  for (const text of seen) {
    const m = text.match(/^Loading (\d+) %$/);
    if (!m || Number(m[1]) < last) throw new Error(`the loading screen said "${text}" after ${last} %: ${JSON.stringify(seen)}`);
    last = Number(m[1]);
  }
  if (last !== 100 || bars !== 1) throw new Error(`the bar ended at ${last} % (${bars} bars): ${JSON.stringify(seen)}`);
  console.log(`  loading: ${seen.length} steps of one bar, ${seen[0]} to ${seen[seen.length - 1]}`);

  // Installable: the browser finds nothing missing in the manifest and the worker.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.target().createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) throw new Error('not installable: ' + JSON.stringify(installabilityErrors));
  // Offline: the worker has the game's files; with the network gone the page starts again.
  await page.waitForFunction(() => caches.keys().then(k => k.some(n => n.startsWith('farmsim-'))), { timeout: minutes(1) });
  await page.waitForFunction(() => caches.keys().then(async k => {
    const cache = await caches.open(k.find(n => n.startsWith('farmsim-')));
    return (await cache.keys()).length >= 8;
  }), { timeout: minutes(1), polling: 500 });
  await page.setOfflineMode(true);
  const again = page.waitLine(/^First frame after/, minutes(2));
  await page.reload();
  await again;
  await waitText(page, 'ACCEPT');
  console.log('  with the network off, the game started again from the offline copy');
});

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
  const hints = await drawnHints(page);
  if (!hints.includes('Esc')) throw new Error(`no key hint on the pause button on the desktop; drawn: ${JSON.stringify(hints)}`);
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

// Through the menus as a player goes, tapping each button where it is drawn: notices and
// adverts out of the way first, then PLAY, the garage's SELECT, the wheat series, its first
// level and PLAY, the level's briefing and its PLAY, until the instruction panel shows NEXT. One tap at a time, each
// after the screen had time to answer.
async function intoTheFirstLevel(page) {
  const first = page.waitLine(/^First frame after/, minutes(2));
  await page.goto(base);
  await first;
  const plan = texts => {
    const has = t => texts.includes(t);
    // The level opens on its briefing, over the instruction panel's first line: its PLAY
    // first (below).
    if (has('NEXT') && !has('PLAY')) return null;
    if (has('LOADING')) return '';
    // The daily reward is claimed before the panel is closed: while it waits unclaimed the
    // main menu opens the panel again within two seconds.
    for (const t of ['X', 'ACCEPT', 'CLAIM', 'CLOSE', 'WHEAT FARMING']) if (has(t)) return t;
    if (has('1')) return has('PLAY') ? 'PLAY' : '1';
    for (const t of ['SELECT', 'PLAY']) if (has(t)) return t;
    return '';
  };
  for (let i = 0; ; i++) {
    if (i === 120) throw new Error('the menus did not lead into the level; on screen: ' +
                                   (await screenTexts(page)).map(t => t.text).join(' | ').slice(0, 400));
    const texts = (await page.evaluate(`(${textsNow})()`));
    const next = plan(texts.map(t => t.text));
    if (next === null) break;
    if (next) {
      await tap(page, texts.filter(t => t.text === next).pop());
      if (process.env.FARMSIM_WEB_TRACE) console.log('  tapped ' + next);
    }
    await sleep(1500);
  }
}

// The level opens with its instruction panel and NEXT on it, which wears no key hint on a
// touch screen; a tap on NEXT moves the line on.
async function nextMovesTheLine(page) {
  await waitText(page, 'NEXT', minutes(3));
  const before = await settledTexts(page);
  const hints = await drawnHints(page);
  if (hints.length) throw new Error(`key hints drawn on a touch screen: ${JSON.stringify(hints)}`);
  await tapText(page, 'NEXT');
  await page.waitForFunction(old => JSON.stringify((() => {
    const p = Module._farmsim_screen_texts();
    const texts = JSON.parse(UTF8ToString(p)).map(t => t.text);
    Module._free(p);
    return texts;
  })()) !== old, { timeout: 20000, polling: 200 }, JSON.stringify(before));
  const after = (await screenTexts(page)).map(t => t.text);
  console.log(`  after the tap: ${JSON.stringify(after.filter(t => !before.includes(t))).slice(0, 200)}`);
}

await test(`fingers tap through the menus into the level on a ${named(desktop)} screen`, async browser => {
  const page = await openPage(browser, { touch: true, screen: desktop });
  await intoTheFirstLevel(page);
  await nextMovesTheLine(page);
});

await test(`fingers play into the level on a ${named(phone)} phone; a hidden page pauses it; tilt steers the way the phone turns; two fingers drive`, async browser => {
  const page = await openPage(browser, { touch: true, screen: phone });
  await intoTheFirstLevel(page);
  // A phone's fresh game starts at the settings' medium, and its 3D view is drawn at no
  // more than 1.5 pixels a point (the quality may have stepped down since).
  const started = await graphics(page);
  if (started.chosen !== 2 || started.level > 2 || started.view[0] > Math.ceil(phone.width * 1.5) ||
      started.window[0] !== Math.round(phone.width * phone.ratio))
    throw new Error(`a fresh game on the phone started with ${JSON.stringify(started)}`);
  await nextMovesTheLine(page);
  // Through the rest of the lines to the farmer's own controls; a NEXT that moves nothing on
  // (one under another panel) fails here rather than being tapped for ever.
  const nextShown = async () => (await screenTexts(page)).some(t => t.text === 'NEXT');
  for (let lines = 0; await nextShown(); lines++) {
    if (lines === 20) throw new Error('NEXT still there after 20 lines; on screen: ' +
                                      (await screenTexts(page)).map(t => t.text).join(' | ').slice(0, 400));
    await settledTexts(page);
    if (!await nextShown()) break;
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
  // The sound stays off under the pause panel, and comes back with the game.
  const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  if (await sound() !== 'suspended') throw new Error(`the sound is ${await sound()} under the pause panel after the return`);
  await tapText(page, 'RESUME');
  await gone(page, 'PAUSED');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
    .catch(async () => { throw new Error(`the sound is ${await sound()} after RESUME`); });

  // Turned upright, the phone is asked to be turned back and the level waits paused under
  // the request; turned sideways again, the pause panel is there to resume from.
  const turned = () => page.evaluate(() => document.body.classList.contains('turn') &&
                                           getComputedStyle(document.getElementById('turn')).display !== 'none');
  await page.setViewport({ width: portrait.width, height: portrait.height, deviceScaleFactor: portrait.ratio,
                           hasTouch: true, isMobile: true });
  page.screenSize = portrait;
  await page.waitForFunction(() => document.body.classList.contains('turn'), { timeout: 5000 })
    .catch(() => { throw new Error('no request to turn the phone in a level held upright'); });
  if (!await turned()) throw new Error('the request to turn the phone is not shown');
  await waitText(page, 'PAUSED', 5000).catch(() => { throw new Error('the level did not pause under the request to turn the phone'); });
  await page.setViewport({ width: phone.width, height: phone.height, deviceScaleFactor: phone.ratio, hasTouch: true, isMobile: true });
  page.screenSize = phone;
  await page.waitForFunction(() => !document.body.classList.contains('turn'), { timeout: 5000 });
  await waitText(page, 'PAUSED', 1000);
  await tapText(page, 'RESUME');
  await gone(page, 'PAUSED');
  console.log('  held upright the level paused under "turn the phone", and resumed once turned back');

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
      width: phone.width, height: phone.height, deviceScaleFactor: phone.ratio, mobile: true,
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

  // Walk the farmer to the tractor with the joystick, following the arrow over his head.
  const controls = () => page.evaluate(() => {
    const p = Module._farmsim_screen_controls();
    const c = JSON.parse(UTF8ToString(p));
    Module._free(p);
    return c;
  });
  const control = async name => (await controls()).find(c => c.control === name);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([id, r, dx = 0, dy = 0]) =>
      ({ id, x: r.x + r.width / 2 + dx, y: r.y + r.height / 2 + dy })) });
  // The clock is held: first two seconds of game time for the farmer and the view behind
  // him to come to rest, however the page's frames went before; then each move of the
  // finger, read from the arrow where the last frames left the farmer, is followed by
  // exactly 0.12 s of game time in three frames of two physics steps each.
  const step = frames => page.evaluate(n => Module._farmsim_step_frames(n, 0.04), frames);
  const stick = await control('Joystick');
  await step(50);
  await touch('touchStart', [[1, stick]]);
  let steps = 0;
  const readings = [];
  for (; steps < 300 && !(await control('Engine')); steps++) {
    const degrees = await page.evaluate(() => Module._farmsim_farmer_arrow());
    if (Number.isNaN(degrees)) break;
    readings.push(degrees.toFixed(2));
    // Half of the arrow's turn at a time: the view swings round behind the farmer as he
    // turns, so the full turn read a moment ago would overshoot.
    const a = 0.5 * degrees * Math.PI / 180, reach = stick.width * 0.45;
    await touch('touchMove', [[1, stick, reach * Math.sin(a), -reach * Math.cos(a)]]);
    await step(3);
  }
  await touch('touchEnd', []);
  await step(1);
  const reached = await control('Engine');
  await page.evaluate(() => Module._farmsim_run_clock());
  const walked = (steps * 0.12).toFixed(2);
  if (!reached) throw new Error(`the farmer did not reach the tractor in ${walked} s of game time`);
  console.log(`  the joystick walked the farmer to the tractor in ${walked} s of game time`);
  if (process.env.FARMSIM_WEB_TRACE) console.log(`  the arrow read, in degrees: ${readings.join(' ')}`);
  // In the tractor: the lines read, the engine started, the lines after it, until the
  // driving buttons are there for good.
  for (let i = 0, steady = 0; i < 60 && steady < 3; i++) {
    if ((await screenTexts(page)).some(t => t.text === 'NEXT')) {
      steady = 0;
      await settledTexts(page);
      await tapText(page, 'NEXT');
    } else if (await control('Accelerate')) {
      steady++;
    } else if (await control('Engine')) {
      await tap(page, await control('Engine'));
      await sleep(1000);
    }
    await sleep(500);
  }
  const gas = await control('Accelerate'), right = await control('Right');
  if (!gas || !right) throw new Error('no driving buttons: ' + JSON.stringify(await controls()));

  // Two fingers: the first holds the pedal, the second comes down on the steering button
  // while the first stays; each lets go on its own.
  const held = async want => {
    await sleep(200);
    const s = await driveState(page);
    const got = { gas: s.gas, right: s.right };
    if (JSON.stringify(got) !== JSON.stringify(want))
      throw new Error(`fingers held ${JSON.stringify(want)}, the game reads ${JSON.stringify(got)}`);
  };
  await touch('touchStart', [[1, gas]]);
  await held({ gas: true, right: false });
  await touch('touchStart', [[1, gas], [2, right]]);
  await held({ gas: true, right: true });
  await touch('touchMove', [[1, gas, 3, 0], [2, right, 0, 3]]);
  await held({ gas: true, right: true });
  await touch('touchEnd', [[1, gas]]);  // the pedal's finger lifts
  await held({ gas: false, right: true });
  await touch('touchEnd', []);
  await held({ gas: false, right: false });
  console.log('  accelerate and steer held by two fingers at once, each let go on its own');
});

// The report's row, not a test of speed: the work of a frame of the first level on the
// phone's screen against the raw loop drawing as many triangles in as many calls. The game
// is measured once its graphics have settled: 20 s for the steps down or up.
await test(`report: the first level's frame on a ${named(phone)} phone against a raw WebGL 2 loop`, async browser => {
  const page = await openPage(browser, { touch: true, screen: phone });
  await intoTheFirstLevel(page);
  await sleep(20000);
  const game = await gameFrames(page, 60);
  const g = await graphics(page);
  const drawn = { calls: median(game.map(f => f.calls)), triangles: median(game.map(f => f.triangles)) };
  const gameMs = median(game.map(f => f.ms)), rawMs = median((await rawLoopFrames(browser, phone, drawn, 60)).map(f => f.ms));
  console.log(`  first level at ${named(phone)}: the game's frame ${gameMs.toFixed(1)} ms at graphics level ${g.level}` +
              ` (chosen ${g.chosen}, view ${g.view.join('x')} of ${g.window.join('x')} pixels), ${drawn.triangles} triangles` +
              ` in ${drawn.calls} draw calls; a raw WebGL 2 loop drawing as many ${rawMs.toFixed(1)} ms: ${(gameMs / rawMs).toFixed(2)}x`);
});

// How far two screenshots of one CSS size apart: both scaled to that size in a page of
// their own, the mean difference of a colour channel (0..255) and the share of pixels that
// differ by more than a quarter in some channel.
async function pictureDifference(browser, a, b, { width, height }) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b, width, height) => {
      const pixels = async data => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = width, canvas.height = height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0, width, height);
        return context.getImageData(0, 0, width, height).data;
      };
      const pa = await pixels(a), pb = await pixels(b);
      let sum = 0, far = 0;
      for (let i = 0; i < pa.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(pa[i + c] - pb[i + c]);
          sum += d;
          most = Math.max(most, d);
        }
        if (most > 64) far++;
      }
      return { mean: sum / (3 * width * height), far: far / (width * height) };
    }, a, b, width, height);
  } finally {
    await page.close();
  }
}

await test(`a ${named(portrait)} screen draws what the same screen draws at ratio 1, and its buttons are pressed where they are drawn`, async browser => {
  // The privacy notice as it first comes up, on a window of a phone's size with a mouse
  // (a phone held upright asks to be turned instead), at both pixel ratios.
  const shots = [];
  for (const ratio of [portrait.ratio, 1]) {
    const page = await openPage(browser, { screen: { ...portrait, ratio } });
    const first = page.waitLine(/^First frame after/, minutes(2));
    await page.goto(base);
    await first;
    const accept = await waitText(page, 'ACCEPT');
    await settledTexts(page);
    shots.push(await page.screenshot({ encoding: 'base64' }));
    if (process.env.FARMSIM_WEB_SHOTS)
      fs.writeFileSync(path.join(process.env.FARMSIM_WEB_SHOTS, `privacy-${portrait.width}x${portrait.height}-${ratio}.png`),
                       Buffer.from(shots[shots.length - 1], 'base64'));
    // The button answers a click where it is drawn.
    await page.mouse.move(accept.x + accept.width / 2, accept.y + accept.height / 2);
    await sleep(300);  // the pointer comes over the page first, as a mouse's does
    await page.mouse.down();
    await sleep(150);
    await page.mouse.up();
    await gone(page, 'ACCEPT', 10000).catch(() => { throw new Error(`ACCEPT at ratio ${ratio} did not answer a click on it`); });
    await page.close();
  }
  const d = await pictureDifference(browser, shots[0], shots[1], portrait);
  console.log(`  ratio ${portrait.ratio} against ratio 1, scaled: mean difference ${d.mean.toFixed(2)} of 255, ` +
              `${(100 * d.far).toFixed(2)} % of the pixels far apart`);
  if (d.mean > 6 || d.far > 0.02)
    throw new Error(`the screen at ratio ${portrait.ratio} does not look like the one at ratio 1: ${JSON.stringify(d)}`);
});

server.close();
process.exit(failures ? 1 : 0);
