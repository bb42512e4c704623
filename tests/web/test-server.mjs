// A static server for the browser tests that can misbehave on purpose: it serves a folder as
// tools/web/serve.py does (types, dates, 304 to a matching If-Modified-Since, cross-origin
// isolation), on 127.0.0.1 only, counts every request and the bytes each response wrote, and
// answers chosen paths wrongly: another status or body, a body that stalls, or an endless one.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.json': 'application/json', '.wasm': 'application/wasm',
  '.jpg': 'image/jpeg', '.gif': 'image/gif', '.png': 'image/png', '.woff': 'font/woff',
  '.webmanifest': 'application/manifest+json',
};

// faults: pathname ("/level2.jpg") -> one of
//   { status, body }           that status with that body (text), whatever the file
//   { stallAfter: n }          the file's headers and first n bytes, then nothing, never an end
//   { endless: true }          a 200 of filler bytes that never ends (until the reader goes)
//   { delayMs: n }             the file as it is, after n ms
//   { poison: true }           the file's length and dates, with bytes in its middle flipped
export async function startTestServer(folder) {
  const faults = new Map();
  const log = [];  // { path, status, bytes, at } of every response, in the order they began
  const started = Date.now();
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname);
    const entry = { path: name, status: 0, bytes: 0, at: Date.now() - started,
                    dest: req.headers['sec-fetch-dest'] || '', cache: req.headers['cache-control'] || '' };
    log.push(entry);
    const write = (chunk) => new Promise((resolve) => {
      entry.bytes += chunk.length;
      if (res.write(chunk)) resolve(true);
      else {
        const go = () => { res.off('close', go); res.off('drain', go); resolve(!res.destroyed); };
        res.once('drain', go);
        res.once('close', go);
      }
    });
    res.setHeader('Cross-Origin-Opener-Policy', 'same-origin');
    res.setHeader('Cross-Origin-Embedder-Policy', 'require-corp');
    const fault = faults.get(name);
    if (fault && fault.delayMs) await new Promise((r) => setTimeout(r, fault.delayMs));
    if (fault && fault.status) {
      entry.status = fault.status;
      res.writeHead(fault.status, { 'Content-Type': 'text/html' });
      await write(Buffer.from(fault.body || ''));
      res.end();
      return;
    }
    if (fault && fault.endless) {
      entry.status = 200;
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      const filler = Buffer.alloc(64 * 1024, 0x55);
      while (!res.destroyed && entry.bytes < (fault.endless === true ? Infinity : fault.endless)) {
        if (!(await write(filler))) break;
      }
      res.end();
      return;
    }
    let file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!path.resolve(file).startsWith(path.resolve(folder)) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      entry.status = 404;
      res.writeHead(404, { 'Content-Type': 'text/html' });
      res.end('<h1>404</h1>');
      return;
    }
    const stat = fs.statSync(file);
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const since = req.headers['if-modified-since'];
    if (since && !(fault && fault.stallAfter !== undefined) && new Date(since) >= modified) {
      entry.status = 304;
      res.writeHead(304, { 'Last-Modified': modified.toUTCString() });
      res.end();
      return;
    }
    const bytes = fs.readFileSync(file);
    if (fault && fault.poison) {
      for (let i = bytes.length >> 1; i < Math.min(bytes.length, (bytes.length >> 1) + 64); ++i) bytes[i] ^= 0xa5;
    }
    entry.status = 200;
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': bytes.length,
      'Last-Modified': modified.toUTCString(),
    });
    if (fault && fault.stallAfter !== undefined) {
      await write(bytes.subarray(0, fault.stallAfter));
      return;  // never ends: the page's deadline has to
    }
    for (let at = 0; at < bytes.length && !res.destroyed; at += 64 * 1024) {
      if (!(await write(bytes.subarray(at, at + 64 * 1024)))) break;
    }
    res.end();
  });
  server.keepAliveTimeout = 1000;
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = `http://127.0.0.1:${server.address().port}/`;
  return {
    address,
    faults,
    log,
    // Responses to one path, or to every path when none is given, since `from` (an index in log).
    requests: (name, from = 0) => log.slice(from).filter((e) => name === undefined || e.path === name),
    stop: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}
