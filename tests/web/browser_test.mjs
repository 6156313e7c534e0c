// The web app in a real browser: Debian's chromium, headless, driven by
// playwright-core (web/package.json) over the site in build-web/ served by a
// plain static server (no special headers) on 127.0.0.1.
//
//   node tests/web/browser_test.mjs --site build-web --desktop build/app/kidsort --assets build/assets
//
// Exit status 0 when every check held, 1 when one failed, 77 (skipped, with
// one line saying why) when chromium, the web build or the driver is missing.
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const site = path.resolve(process.env.KIDSORT_WEB_BUILD_DIR || arg('site', path.join(root, 'build-web')));
const desktop = arg('desktop', '');
const assets = arg('assets', '');
const chromiumPath = process.env.KIDSORT_CHROMIUM || '/usr/bin/chromium';

const skip = (why) => { console.log(`SKIPPED: ${why}`); process.exit(77); };
if (!fs.existsSync(chromiumPath)) skip(`no chromium at ${chromiumPath} (Debian package chromium)`);
if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(path.join(site, 'kidsort.wasm')))
  skip(`no web build in ${site} (./setup.sh web)`);
let chromium;
try {
  chromium = createRequire(path.join(root, 'web', 'package.json'))('playwright-core').chromium;
} catch (e) {
  skip('playwright-core is not installed (./setup.sh web runs npm ci in web/)');
}

let failures = 0;
const check = (ok, what, detail) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail !== undefined ? ': ' + detail : ''}`);
  if (!ok) ++failures;
};

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

async function startServer(port) {
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, String(port)],
    { stdio: 'ignore' });
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); resolve(true); });
      c.on('error', () => resolve(false));
    });
    if (up) return server;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the static server did not start');
}

// The page's log lines, as the console gets them.
function logOf(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  return lines;
}

async function started(page, scene) {
  await page.waitForFunction((s) => window.kidsort && window.kidsort.started() &&
    window.kidsort.dumpState().scene === s, scene, { timeout: 30000 });
}

const dump = (page) => page.evaluate(() => window.kidsort.dumpState());
const frames = (page, n) => page.evaluate((k) => new Promise((resolve) => {
  const step = () => (--k <= 0 ? resolve() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), n);

// World units (y up, the 20.48 x 15.36 reference area at the centre) to the
// page's CSS pixels, for a 4:3 viewport.
const toPage = (vp, [x, y]) => [vp.width / 2 + x * vp.width / 20.48, vp.height / 2 - y * vp.width / 20.48];

async function touchDrag(page, cdp, from, to, steps) {
  const point = ([x, y]) => [{ x, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await frames(page, 3);
  for (let i = 1; i <= steps; ++i) {
    const p = [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await frames(page, 1);
  }
  // The finger rests on the holder a moment before it lifts: on a loaded
  // machine a frame may take long, and the item must have caught up.
  await frames(page, 12);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const objectNamed = (d, name) => d.objects.find((o) => o.name === name);

// The desktop's run of the same drag, headless, for the same seed.
function desktopDrag(seed, from, to, steps) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kidsort-web-'));
  const input = [`30 down ${from[0]} ${from[1]}`];
  for (let i = 1; i <= steps; ++i)
    input.push(`${33 + i} move ${from[0] + (to[0] - from[0]) * i / steps} ${from[1] + (to[1] - from[1]) * i / steps}`);
  input.push(`${33 + steps + 12} up ${to[0]} ${to[1]}`);
  fs.writeFileSync(path.join(dir, 'drag.txt'), input.join('\n') + '\n');
  const r = spawnSync(desktop, ['--headless', '--assets', assets, '--data-dir', path.join(dir, 'data'), '--scene', '3',
    '--set', 'game_type=1', '--seed', String(seed), '--frames', String(36 + steps + 90), '--input',
    path.join(dir, 'drag.txt'), '--log', path.join(dir, 'log.txt'), '--dump-state', path.join(dir, 'dump.json')],
    { encoding: 'utf8' });
  const out = { status: r.status, log: fs.readFileSync(path.join(dir, 'log.txt'), 'utf8').split('\n'),
    dump: JSON.parse(fs.readFileSync(path.join(dir, 'dump.json'), 'utf8')) };
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

// The lines a grab and a drop write (the item's name and path, the holder's
// contact lines), in order.
const dropLines = (log) => log.filter((l) => /^(Item\d+|.*\/Item\d+|ENTER|EXIT|BLOCK)$/.test(l));

const port = await freePort();
let server = await startServer(port);
const base = `http://127.0.0.1:${port}/`;
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
  args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'] });
const viewport = { width: 1024, height: 768 };
// Each part in a context of its own: its own storage, as a first visit.
const newContext = () => browser.newContext({ viewport, hasTouch: true, isMobile: false });
// A part that throws (a page that never starts) is one failed check, and the
// next part still runs.
const part = async (what, body) => {
  try {
    await body();
  } catch (e) {
    check(false, what, e.message.split('\n')[0]);
  }
};
try {
  // 1. The menu appears, and a tap on the colour game opens it.
  await part('1. The menu appears, and a tap on the colour game opens it.', async () => {
    const context = await newContext();
    const page = await context.newPage();
    const log = logOf(page);
    await page.goto(base + '?seed=2');
    await started(page, 1).catch(() => {});
    const d = await dump(page);
    check(d.scene === 1, 'the splash leads to the menu', JSON.stringify(log.slice(-5)));
    // The splash starts on the first part of the assets: nothing it or the
    // menu reads may be missing then.
    const missing = log.filter((l) => /^(RESOURCES|AUDIO|RENDER): /.test(l));
    check(missing.length === 0, 'no picture, sound or font is missing on the way', JSON.stringify(missing.slice(0, 3)));
    const button = objectNamed(d, 'GameRenk');
    check(!!button, 'the menu shows the colour game');
    if (button) {
      await frames(page, 90);  // the menu's entrance is over
      const at = toPage(viewport, (await dump(page)).objects.find((o) => o.name === 'GameRenk').position);
      await page.touchscreen.tap(at[0], at[1]);
      const opened = await page.waitForFunction(() => window.kidsort.dumpState().scene === 3, null, { timeout: 20000 })
        .then(() => true, () => false);
      const after = await dump(page);
      check(opened && after.prefs.game_type === 1, 'a tap on the colour game opens it',
        `scene ${after.scene}, game_type ${after.prefs.game_type}`);
    }
    await context.close();
  });

  // 2. A touch drag of an item onto its holder places it, as on the desktop.
  await part('2. A touch drag of an item onto its holder places it, as on the desktop.', async () => {
    const context = await newContext();
    const page = await context.newPage();
    const log = logOf(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(base + '?scene=3&set=game_type=1&seed=2');
    await started(page, 3);
    await frames(page, 30);
    // The level's items have come in and stand still.
    const where = (dd) => JSON.stringify(dd.objects.filter((o) => /^Item\d+$/.test(o.name)).map((o) => o.position));
    let d = await dump(page);
    for (let i = 0; i < 20; ++i) {
      await frames(page, 5);
      const next = await dump(page);
      const still = where(next) === where(d);
      d = next;
      if (still) break;
    }
    const items = d.objects.filter((o) => /^Item\d+$/.test(o.name) && o.components.Item);
    const holders = d.objects.filter((o) => o.components.Slot && o.components.Slot.Properity !== undefined);
    let pair = null;
    for (const it of items) {
      const h = holders.find((s) => s.components.Slot.Properity === it.components.Item.Properity);
      if (h) { pair = [it, h]; break; }
    }
    check(!!pair, 'the colour game shows an item and its holder', `${items.length} items, ${holders.length} holders`);
    if (pair) {
      const [item, holder] = pair;
      const from = item.position.slice(0, 2), to = holder.position.slice(0, 2);
      const steps = 20;
      await touchDrag(page, cdp, toPage(viewport, from), toPage(viewport, to), steps);
      // The item, found by its path whether or not it is locked: an item that
      // slides into place carries a "_" before its name for a second.
      const theItem = (dd) => dd.objects.find((o) => o.path.replace(/\/_+/, '/') === item.path && o.components.Item);
      // Placed within two seconds of play (a loaded machine gives fewer frames a second).
      const isPlaced = (dd) => { const o = theItem(dd); return o && o.components.Item.Position === 3; };
      for (let i = 0; i < 12 && !isPlaced(await dump(page)); ++i) await frames(page, 10);
      await frames(page, 60);
      const after = await dump(page);
      const placed = theItem(after);
      check(placed && placed.components.Item.Position === 3, 'the dragged item is placed on its holder',
        JSON.stringify({ item: item.path, placed: placed && placed.components.Item,
          lines: dropLines(log), frame: after.frame }));
      if (desktop && assets && fs.existsSync(desktop)) {
        const ref = desktopDrag(2, from, to, steps);
        const refItem = theItem(ref.dump);
        check(refItem && refItem.components.Item.Position === 3, 'the desktop places the same item for the same seed');
        const webDrops = dropLines(log), deskDrops = dropLines(ref.log);
        check(webDrops.length > 0 && JSON.stringify(webDrops.slice(0, 2)) === JSON.stringify(deskDrops.slice(0, 2)),
          'the grab lines agree with the desktop\'s', `${JSON.stringify(webDrops)} vs ${JSON.stringify(deskDrops)}`);
        const same = refItem && placed && Math.hypot(refItem.position[0] - placed.position[0],
          refItem.position[1] - placed.position[1]) < 0.01;
        check(same, 'the placed item stands where the desktop\'s does',
          `${placed && placed.position} vs ${refItem && refItem.position}`);
        const order = (dd) => dd.objects.filter((o) => /^Item\d+$/.test(o.name)).map((o) => o.sprite).join(',');
        check(order(d) === order(ref.dump), 'the level has the desktop\'s items for the same seed',
          `${order(d)} vs ${order(ref.dump)}`);
      }
    }
    await context.close();
  });

  // 3. A seeded autoplay prints the desktop's lines (its timing lines aside).
  if (desktop && assets && fs.existsSync(desktop)) {
    await part("3. A seeded autoplay prints the desktop's lines (its timing lines aside).", async () => {
      const args = ['--scene', '3', '--set', 'game_type=2', '--autoplay', '1', '--seed', '5'];
      const played = (lines) => lines.filter((l) => /^(scene \d|level \d|autoplay: )/.test(l));
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kidsort-web-'));
      const r = spawnSync(desktop, ['--headless', '--assets', assets, '--data-dir', path.join(dir, 'data'), ...args],
        { encoding: 'utf8' });
      fs.rmSync(dir, { recursive: true, force: true });
      const context = await newContext();
      const page = await context.newPage();
      const log = logOf(page);
      await page.goto(base + '?scene=3&set=game_type=2&autoplay=1&seed=5');
      const ended = await page.waitForFunction(() => window.kidsort && window.kidsort.exitStatus() !== -1, null,
        { timeout: 120000, polling: 250 }).then(() => true, () => false);
      const status = await page.evaluate(() => window.kidsort.exitStatus());
      const web = played(log), desk = played(r.stdout.split('\n'));
      check(ended && status === 0 && r.status === 0 && desk.length > 1 && JSON.stringify(web) === JSON.stringify(desk),
        'a seeded autoplay prints the desktop\'s lines', `${JSON.stringify(web)} vs ${JSON.stringify(desk)}`);
      await context.close();
    });
  }

  // 4. A browser that keeps no data (a private window): one line, and the game plays.
  await part('4. A browser that keeps no data (a private window): one line, and the game plays.', async () => {
    const context = await newContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new Error('storage refused'); } });
    });
    const page = await context.newPage();
    const log = logOf(page);
    await page.goto(base + '?scene=4&set=a_toy_6=1');
    const ran = await started(page, 4).then(() => true, () => false);
    await frames(page, 30);
    const said = log.filter((l) => l.startsWith('PREFS: '));
    check(ran && said.length === 1 && /keeps no data/.test(said[0]),
      'a browser that keeps no data gets one line and the game plays', JSON.stringify(said));
    await context.close();
  });

  // 5. A toy set in one load is shown after a reload; 6. offline.
  await part('5. A toy set in one load is shown after a reload; 6. offline.', async () => {
    const context = await newContext();
    const page = await context.newPage();
    await page.goto(base + '?scene=4&set=a_toy_6=1');
    await started(page, 4);
    await page.waitForFunction(() => window.kidsort.syncs() > 0, null, { timeout: 10000 }).catch(() => {});
    await page.goto(base + '?scene=4');
    await started(page, 4);
    const d = await dump(page);
    check(d.prefs.a_toy_6 === 1, 'a toy set before a reload is kept', JSON.stringify(d.prefs));
    const ready = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true)).catch(() => false);
    // The page the worker controls: one more load after it took over.
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 20000 }).catch(() => {});
    check(ready, 'the service worker is installed');
    server.kill();
    await new Promise((r) => server.on('exit', r));
    server = null;
    await page.reload();
    const offline = await started(page, 4).then(() => true, () => false);
    check(offline, 'with the server stopped, a reload still starts the game');
    await context.close();
  });
} finally {
  await browser.close();
  if (server) server.kill();
}
console.log(failures ? `${failures} check(s) failed` : 'every check held');
process.exit(failures ? 1 : 0);
