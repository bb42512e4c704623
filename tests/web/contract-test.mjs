// Runs the backend contract (GoogleTest, built with em++) in Debian's headless Chromium: serves
// its folder, opens its page, passes on what the suite prints and ends with the suite's status.
//   node contract-test.mjs CONTRACT_FOLDER
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [folder] = process.argv.slice(2);
const tools = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web');
const server = spawn('python3', [path.join(tools, 'serve.py'), folder, '--port', '0', '--quiet'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
let status = 1;
try {
  const address = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', () => reject(new Error('the server ended before it served')));
  });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(m.text());
      else console.log(m.text());
    });
    page.on('pageerror', (e) => problems.push('uncaught: ' + e.message));
    await page.goto(address);
    await page.waitForFunction(() => window.testExitStatus !== undefined, null, { timeout: 90000 });
    status = await page.evaluate(() => window.testExitStatus);
    if (problems.length) {
      console.log('the page reported: ' + problems.join('\n  '));
      status = status || 1;
    }
  } finally {
    await browser.close();
  }
} catch (e) {
  console.log('the contract did not run to its end: ' + (e && e.stack || e));
  status = 1;
} finally {
  server.kill();
}
process.exit(status);
