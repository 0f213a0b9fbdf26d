// What the session refuses, and that it goes on afterwards: a request
// without the token, a WebSocket from a foreign origin, a malformed and an
// oversized message, a second page.
const { test, expect } = require('@playwright/test');
const http = require('http');
const s = require('./session');

// The status of a WebSocket upgrade request with `origin`.
function upgradeStatus(port, path, origin) {
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port, path, headers: {
        Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
        'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==', Origin: origin,
      },
    });
    req.on('upgrade', (res, socket) => { socket.destroy(); resolve(res.statusCode); });
    req.on('response', (res) => { res.resume(); resolve(res.statusCode); });
    req.on('error', reject);
    req.end();
  });
}

test('requests without the token, foreign origins and bad messages are refused', async ({ page, browser }) => {
  const session = await s.startSession();
  try {
    const base = 'http://127.0.0.1:' + session.port;
    // No token, a wrong token, a wrong Host: no page, no download.
    for (const url of ['/', '/?t=0123', '/drawing.dxf', '/ws']) {
      const r = await page.request.get(base + url);
      expect(r.status(), url).toBe(403);
    }
    const wrongHost = await page.request.get(session.url, { headers: { Host: 'example.com:' + session.port } });
    expect(wrongHost.status()).toBe(403);
    expect((await page.request.get(session.url.replace('/?', '/page.js?'))).status()).toBe(404);
    // A WebSocket with the token but from another origin.
    const ws = '/ws?t=' + session.token;
    expect(await upgradeStatus(session.port, ws, 'http://evil.example')).toBe(403);
    expect(await upgradeStatus(session.port, ws, 'null')).toBe(403);
    expect(await upgradeStatus(session.port, '/ws?t=bad', base)).toBe(403);

    await page.goto(session.url);
    let n = await s.waitAsk(page, 'command');
    // Malformed and oversized messages on the page's own connection.
    for (const [message, error] of [
      ['bogus 1 2', /malformed message refused: unknown verb 'bogus'/],
      ['point 1 nan', /malformed message refused: 'nan' is no coordinate/],
      ['line ' + 'x'.repeat(5000), /message of 5005 bytes refused: the limit is 4096/],
      ['mouse down 5 5', /no dialog is open/],
    ]) {
      await page.evaluate((m) => ws.send(m), message);
      await expect(page.locator('#error')).toHaveText(error);
    }
    await s.shot(page, 'refusals-1-error-shown');
    // A paste over the limit is refused on the page itself and kept to edit.
    await page.locator('#cmd').fill('x'.repeat(100000));
    await page.locator('#cmd').press('Enter');
    await expect(page.locator('#error')).toContainText('holds 100000 bytes; at most 4091 are taken');
    await expect.poll(async () => (await page.locator('#cmd').inputValue()).length).toBe(100000);
    await page.locator('#cmd').fill('');
    // A frame beyond what the connection takes closes it: the page connects
    // again, and the session goes on.
    await page.evaluate(() => {
      ws.closedByTest = true;
      ws.send('line ' + 'y'.repeat(2 * 1024 * 1024));
    });
    await expect.poll(() => page.evaluate(() => !ws.closedByTest && ws.readyState === 1)).toBe(true);
    await expect(page.locator('#notice')).toHaveText('');
    // The session goes on: a typed command still runs.
    n = await s.typeLine(page, 'TEXTSIZE', 'text');
    await s.typeLine(page, '5', 'command');
    await expect(page.locator('#transcript')).toContainText('TEXTSIZE');

    // A second page with the token takes the session over, with what it
    // showed; the first is told so and does nothing more.
    const second = await browser.newPage();
    await second.goto(session.url);
    await expect(page.locator('#notice')).toHaveText('The session was taken over by another page.');
    await expect(page.locator('#cmd')).toBeDisabled();
    await expect(second.locator('#transcript')).toContainText('TEXTSIZE');
    await s.shot(page, 'refusals-2-taken-over');
    await s.typeLine(second, 'TEXTSIZE', 'text');
    await s.typeLine(second, '', 'command');
    await s.endSession(second, session);
  } finally {
    s.stop(session);
  }
});
