// Makes the README's picture of cadhost --serve: a session driven in
// headless Chromium as a person would, photographed at its last step.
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
    await s.typeLine(page, 'PLINE', 'point');
    for (const p of ['40,100', '120,160', '200,80', '280,140', '360,120']) await s.typeLine(page, p, 'point');
    await s.typeLine(page, '', 'command');
    await s.typeLine(page, 'Powierzchnia', 'entity');
    await s.clickWorld(page, 80, 130, 'point');
    await s.clickWorld(page, 40, 100, 'point');
    await s.clickWorld(page, 360, 120, 'command');
    await s.typeLine(page, 'Oznacz', 'dialog');
    await s.clickControl(page, 8079);
    await page.waitForTimeout(300);
    await page.mouse.move(700, 300);
    await page.screenshot({ path: out });
    console.log('wrote ' + out);
  } finally {
    s.stop(session);
    await browser.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
