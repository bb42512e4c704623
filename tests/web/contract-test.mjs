// Runs the backend contract (GoogleTest, built with em++) in Debian's headless Chromium: serves
// its folder, opens its page, passes on what the suite prints and ends with the suite's status.
//   node contract-test.mjs CONTRACT_FOLDER
import { serve, launchChromium } from '../../tools/web/harness.mjs';

const [folder] = process.argv.slice(2);
let status = 1;
const server = await serve(folder);
try {
  const address = server.address;
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(m.text());
      else console.log(m.text());
    });
    // An uncaught error (the assertion build's "unreachable", say) ends the run at once.
    const stopped = new Promise((resolve) => page.on('pageerror', (e) => {
      problems.push('uncaught: ' + e.message + ' ' + String(e.stack || '').split('\n').slice(1, 4).join(' '));
      resolve();
    }));
    await page.goto(address);
    await Promise.race([stopped,
      page.waitForFunction(() => window.testExitStatus !== undefined, null, { timeout: 90000 })]);
    status = await page.evaluate(() => window.testExitStatus === undefined ? 1 : window.testExitStatus);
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
  server.stop();
}
process.exit(status);
