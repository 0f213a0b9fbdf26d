// Playwright drives the distribution's Chromium (/usr/bin/chromium); no
// browser is downloaded. CADHOST names the cadhost to test, OUT_DIR where the
// screenshots and saved drawings go.
const { defineConfig } = require('@playwright/test');

module.exports = defineConfig({
  testDir: '.',
  testMatch: /.*\.test\.js$/,
  timeout: 90000,
  workers: 2,
  reporter: 'line',
  outputDir: process.env.OUT_DIR ? process.env.OUT_DIR + '/results' : 'test-results',
  use: {
    browserName: 'chromium',
    headless: true,
    viewport: { width: 1280, height: 860 },
    launchOptions: {
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      args: ['--no-sandbox'],
    },
  },
});
