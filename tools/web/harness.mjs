// What the browser build's tests and figures share: the served folder on a free port of
// 127.0.0.1, a copy of it with the test probes in its page, and the headless Chromium they drive
// (engines.mjs drives it beside Firefox and WebKit).
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const tools = path.dirname(fileURLToPath(import.meta.url));

// Serves `folder` with tools/web/serve.py; resolves to its address and a stop function.
export async function serve(folder, python = 'python3') {
  const server = spawn(python, [path.join(tools, 'serve.py'), folder, '--port', '0', '--quiet'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', () => reject(new Error('the server ended before it served')));
  });
  return { address, stop: () => server.kill() };
}

// The Chromium named by $CHROMIUM, else the one on PATH. Playwright starts it without its
// sandbox by itself; no browser is ever downloaded.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH: install it (scripts/install-deps web) or set CHROMIUM');
  }
}

export function launchChromium(args = []) {
  return chromium.launch({ executablePath: chromiumPath(), args });
}

// A copy of the served folder whose page runs tools/web/probes.js first, as an inline script
// before its own, listed anew (a new build id, its service worker too): the probes the same way in
// every engine (WebKit's driver cannot add a script to every page), and kept with the page
// offline. Gives the copy's folder and remove(), which deletes it.
export function probedCopy(site, python = 'python3') {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-probed-'));
  fs.cpSync(site, folder, { recursive: true });
  const page = path.join(folder, 'index.html');
  const html = fs.readFileSync(page, 'utf8');
  const probes = fs.readFileSync(path.join(tools, 'probes.js'), 'utf8');
  const at = html.indexOf('<meta charset="utf-8">\n');
  if (at < 0 || probes.includes('</script')) throw new Error('probedCopy: no place for the probes in ' + page);
  const head = at + '<meta charset="utf-8">\n'.length;
  fs.writeFileSync(page, html.slice(0, head) + '<script>\n' + probes + '</script>\n' + html.slice(head));
  execFileSync(python, [path.join(tools, 'listing.py'), folder, '--worker',
                        path.join(tools, '../../platform/web/page/sw.js.in')]);
  return { folder, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
}
