// Serves the browser build (build-web/) over HTTP the way a static host should: each file
// with its type, the compressed copy the browser accepts (brotli, then gzip) with its
// content encoding, and cache headers that let a browser keep the large files but ask
// again whether they changed (their names do not change between builds), answering 304
// when they did not. Used by `scripts/web --serve` and by the browser tests.
//   node app/web/serve.mjs DIR [--host ADDRESS] [--port N]
// The default address is this machine's loopback; --host 0.0.0.0 listens on the local
// network and prints the addresses a phone on it can open.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};
// Compressed copies beside each file, best first: the header's name and the copy's ending.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The file of `dir` a request names, or null for anything outside it or missing.
function fileOf(dir, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://x').pathname).replace(/^\/+/, '');
  } catch {
    return null;
  }
  if (name === '') name = 'farmsim.html';
  const file = path.resolve(dir, path.normalize(name));
  if (!file.startsWith(dir + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// What the browser may keep: the pictures a day; the page, its service worker and the game's
// files only as long as the server says they did not change.
function cacheControl(file) {
  return path.extname(file) === '.png' ? 'public, max-age=86400' : 'no-cache';
}

export function handle(dir, req, res) {
  const file = fileOf(dir, req.url);
  if (!file || (req.method !== 'GET' && req.method !== 'HEAD')) {
    res.writeHead(file ? 405 : 404, { 'Content-Type': 'text/plain; charset=utf-8' }).end(file ? 'GET only\n' : 'not found\n');
    return;
  }
  const accepted = String(req.headers['accept-encoding'] || '').split(',').map(e => e.trim().split(';')[0]);
  let body = file, encoding = null;
  for (const [name, ending] of encodings)
    if (accepted.includes(name) && fs.existsSync(file + ending)) {
      body = file + ending, encoding = name;
      break;
    }
  const stat = fs.statSync(body);
  const tag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': cacheControl(file),
    'ETag': tag,
    'Vary': 'Accept-Encoding',
  };
  if (path.basename(file) === 'sw.js') headers['Service-Worker-Allowed'] = '/';
  if (req.headers['if-none-match'] === tag) {
    res.writeHead(304, headers).end();
    return;
  }
  if (encoding) headers['Content-Encoding'] = encoding;
  headers['Content-Length'] = stat.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') res.end();
  else fs.createReadStream(body).pipe(res);
}

// Starts serving `dir`; resolves to the listening server.
export function serve(dir, { host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => handle(root, req, res));
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

// The addresses a phone on the local network can reach this machine at.
function networkAddresses() {
  const out = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) out.push(a.address);
  return out;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let dir, host = '127.0.0.1', port = 8080, bad = false;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--host' && i + 1 < args.length) host = args[++i];
    else if (args[i] === '--port' && i + 1 < args.length) port = Number(args[++i]);
    else if (!args[i].startsWith('--') && !dir) dir = args[i];
    else bad = true;
  }
  if (bad || !dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node app/web/serve.mjs DIR [--host ADDRESS] [--port N]');
    process.exit(2);
  }
  const server = await serve(dir, { host, port }).catch(e => { console.error(`web: cannot listen on ${host}:${port}: ${e.message}`); process.exit(1); });
  const at = server.address().port;
  const wide = host === '0.0.0.0' || host === '::';
  console.log(`web: http://localhost:${at}/farmsim.html on this machine (Ctrl-C stops)`);
  if (wide) {
    const addresses = networkAddresses();
    for (const a of addresses) console.log(`web: http://${a}:${at}/farmsim.html from a phone on the same network`);
    if (!addresses.length) console.log('web: this machine has no address on a local network');
    console.log('web: over plain HTTP a phone gives the page no tilt (it needs HTTPS) and no offline copy; ' +
                'README: "The game on a phone" has the HTTPS way');
  } else if (host !== '127.0.0.1' && host !== 'localhost') {
    console.log(`web: http://${host}:${at}/farmsim.html`);
  }
}
