// What the browser build's tests and figures share: the served folder on a free port of
// 127.0.0.1, and the headless Chromium they drive.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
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

export function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath() });
}
