// Makes the README's picture of cadhost --serve: a chart being made in the
// chart dialog, driven in headless Chromium as a person would.
//   node tests/browser/screenshot.js BUILD_DIR OUT.png
'use strict';
const path = require('path');
const { chromium } = require('@playwright/test');

process.env.CADHOST = path.resolve(process.argv[2] || 'build', 'bin/cadhost');
const s = require('./session');
const out = path.resolve(process.argv[3] || 'docs/serve.png');

(async () => {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          args: ['--no-sandbox'] });
  const session = await s.startSession();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
    await page.goto(session.url);
    await s.waitAsk(page, 'command');
    // The chart dialog: three points typed into series 1, the measured data
    // file loaded into series 2, the profile "Auto" loaded, the whole chart
    // drawn at a clicked point.
    await s.typeLine(page, 'Grafon', 'dialog');
    const star = await s.controlBox(page, 99);
    await s.clickControl(page, 99);
    const grid = await s.controlBox(page, 8004);
    await page.waitForTimeout(200);
    await page.mouse.click(grid.x + 55, star.y + 8);
    await s.keys(page, '0', 'Tab', '1.5', 'Tab', '0', 'Tab', 'start', 'Tab', '10', 'Tab', '4', 'Tab', 'Tab',
                 'Tab', '20', 'Tab', '3.2', 'Tab', '0', 'Tab', 'koniec', 'Enter');
    await s.clickAt(page, 8085, 60, 10);
    let n = await s.step(page);
    await s.clickControl(page, 8043);
    n = await s.waitAsk(page, 'filedialog', n);
    await page.locator('#filename').fill(path.resolve(__dirname, '../../examples/data/pomiar.csv'));
    await page.locator('#fileok').click();
    n = await s.waitAsk(page, 'dialog', n);
    // The installation's profile "Auto": units, scales and text height
    // worked out from the data.
    await s.clickAt(page, 8000, 90, 10);
    await s.clickText(page, 'Auto.swc');
    await s.clickControl(page, 8014);
    await s.clickAt(page, 8000, 20, 10);
    n = await s.step(page);
    await s.clickControl(page, 8090);
    n = await s.waitAsk(page, 'point', n);
    await s.clickWorld(page, 60, 40, 'dialog');
    // The whole drawing, a little smaller and to the right of the dialog.
    await page.locator('#extents').click();
    await page.mouse.move(640, 370);
    for (let i = 0; i < 3; ++i) {
      await page.mouse.wheel(0, 100);
      await page.waitForTimeout(50);
    }
    await page.mouse.down({ button: 'middle' });
    await page.mouse.move(940, 370, { steps: 5 });
    await page.mouse.up({ button: 'middle' });
    await page.mouse.move(1100, 650);
    await page.screenshot({ path: out });
    console.log('wrote ' + out);
  } finally {
    s.stop(session);
    await browser.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
