// The web app's figures, taken in Debian's chromium (headless, software GL)
// over loopback from a plain static server:
//
//   node bench/web_figures.mjs [--site build-web] [--seconds 10]
//
//   bytes fetched before the splash's first frame, and on the whole first
//     visit (the page, the program, the assets and what the service worker
//     adds), raw and as gzip would send them (level 6; PNG and Ogg barely shrink)
//   navigation to the splash's first frame
//   the game scene at 1920 x 1080 device pixels, autoplayed: main-thread time
//     of each animation frame's work (mean, the slowest after the first
//     second, frames over 16.7 ms)
//   memory in the game scene: the wasm heap and the JS heap
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const arg = (n, d) => { const i = process.argv.indexOf('--' + n); return i > 0 ? process.argv[i + 1] : d; };
const site = path.resolve(arg('site', path.join(root, 'build-web')));
const seconds = Number(arg('seconds', '10'));
const { chromium } = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');

// --base URL: a site served elsewhere (the threaded build needs a server
// that sends the cross-origin isolation headers); --game-only: only part 2.
const port = await new Promise((r) => { const s = net.createServer(); s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => r(p)); }); });
const server = arg('base', '') ? null :
  spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, String(port)], { stdio: 'ignore' });
await new Promise((r) => setTimeout(r, 700));
const base = arg('base', '') || `http://127.0.0.1:${port}/`;
const gameOnly = process.argv.includes('--game-only');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--enable-precise-memory-info'] });
const mb = (b) => (b / 1e6).toFixed(2) + ' MB';

// Every animation frame's callback timed on the page's thread.
const timeFrames = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frameTimes = [];
  window.requestAnimationFrame = (cb) => raf((t) => {
    const s = performance.now();
    cb(t);
    window.__frameTimes.push([s, performance.now() - s]);
  });
};

try {
  // 1. A first visit.
  if (!gameOnly) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const fetched = [];
    let firstFrameAt = null;
    context.on('requestfinished', async (req) => {
      const at = Date.now();
      const res = await req.response();
      if (!res) return;
      const body = await res.body().catch(() => Buffer.alloc(0));
      fetched.push({ url: req.url(), at, raw: body.length, gz: zlib.gzipSync(body, { level: 6 }).length,
        sw: !!req.serviceWorker() });
    });
    page.on('console', (m) => {
      const t = m.text();
      if (!firstFrameAt && t.startsWith('first frame shown')) firstFrameAt = { at: Date.now(), line: t };
    });
    const navStart = Date.now();
    await page.goto(base);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== undefined &&
      window.kidsort && window.kidsort.started(), null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(3000);  // the worker's own fetches, if any
    const before = fetched.filter((f) => firstFrameAt && f.at <= firstFrameAt.at);
    const sum = (l, k) => l.reduce((a, f) => a + f[k], 0);
    const clock = firstFrameAt && Number(/steady clock ([0-9.]+) s/.exec(firstFrameAt.line)[1]);
    const nav = await page.evaluate(() => performance.getEntriesByType('navigation')[0].startTime);
    console.log(`first visit: ${fetched.length} fetches, ${mb(sum(fetched, 'raw'))} raw, ${mb(sum(fetched, 'gz'))} gzip` +
      ` (service worker: ${fetched.filter((f) => f.sw).length} fetches, ${mb(sum(fetched.filter((f) => f.sw), 'gz'))} gzip)`);
    console.log(`before the splash's first frame: ${before.length} fetches, ${mb(sum(before, 'raw'))} raw, ${mb(sum(before, 'gz'))} gzip`);
    console.log(`navigation to the splash's first frame: ${clock !== null ? (clock * 1000 - nav).toFixed(0) : '?'} ms` +
      ` (page clock), ${firstFrameAt ? firstFrameAt.at - navStart : '?'} ms (driver's clock)`);
    await context.close();
  }

  // 2. The game scene at 1920 x 1080, played by the autoplay.
  {
    const context = await browser.newContext({ viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.addInitScript(timeFrames);
    await page.goto(base + '?scene=3&set=game_type=1&seed=2&autoplay=50');
    await page.waitForFunction(() => window.kidsort && window.kidsort.started(), null, { timeout: 60000 });
    const t0 = await page.evaluate(() => performance.now());
    await page.waitForTimeout(seconds * 1000);
    const r = await page.evaluate((start) => {
      const all = window.__frameTimes.filter(([s]) => s >= start);
      const late = all.filter(([s]) => s >= start + 1000).map(([, d]) => d);
      const mem = performance.memory ? performance.memory.usedJSHeapSize : 0;
      return { n: all.length, mean: all.reduce((a, [, d]) => a + d, 0) / all.length, max: Math.max(...late),
        over: late.filter((d) => d > 16.7).length, wasm: Module.HEAP8.length, js: mem,
        canvas: [Module.canvas.width, Module.canvas.height] };
    }, t0);
    console.log(`game scene ${r.canvas[0]} x ${r.canvas[1]}: ${r.n} frames in ${seconds} s, main thread ${r.mean.toFixed(2)} ms` +
      ` a frame (mean), slowest after the first second ${r.max.toFixed(1)} ms, ${r.over} over 16.7 ms`);
    console.log(`memory in the game scene: wasm heap ${mb(r.wasm)} + JS heap ${mb(r.js)} = ${mb(r.wasm + r.js)}`);
    await context.close();
  }
} finally {
  await browser.close();
  if (server) server.kill();
}
