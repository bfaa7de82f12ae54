// Drives the browser build in headless Chromium: finds and starts the browser, follows the
// page's log, touches the screen through the DevTools protocol and reads screenshots.
// Used by browser-test.mjs and frame-time.mjs.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const Skipped = 77;

// The page's screen, the size the game's panels are laid out for (tests/e2e/TapRecording.h).
export const Screen = { width: 1280, height: 720 };
// Button centres at 1280x720, from the top-left corner as the page counts.
export const At = {
  login: { x: 640, y: 410 },
  newGameWithoutSave: { x: 640, y: 346 },
  continueWithSave: { x: 640, y: 370 },
  settings: { x: 1190, y: 50 },
  saveGame: { x: 420, y: 590 },
  closePanel: { x: 860, y: 590 },
  closeTownPanel: { x: 1010, y: 104 },
  joystick: { x: 220, y: 500 },
  defend: { x: 970, y: 430 },
};
export const LoadTimeout = 180_000;

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  return '';
}

export function chromiumArguments(profile) {
  const args = [
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-default-apps', '--mute-audio', `--user-data-dir=${profile}`,
    // WebGL 2 without a GPU: ANGLE over SwiftShader.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox; only then is it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// --- the page's log ---------------------------------------------------------------------

export class PageLog {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    page.on('console', (message) => {
      const text = message.text();
      this.lines.push(text);
      if (message.type() === 'error') this.errors.push(text);
    });
    page.on('pageerror', (error) => this.errors.push(`page error: ${error.message}`));
  }

  mark() { return this.lines.length; }

  has(pattern, from = 0) { return this.lines.slice(from).some((line) => pattern.test(line)); }

  find(pattern, from = 0) { return this.lines.slice(from).find((line) => pattern.test(line)); }

  async waitFor(pattern, what, from = 0, timeout = LoadTimeout) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const line = this.find(pattern, from);
      if (line !== undefined) return line;
      if (this.errors.length > 0) throw new Error(`while waiting for ${what}: ${this.errors.join(' | ')}`);
      await sleep(100);
    }
    throw new Error(`gave up waiting for ${what} (${pattern}); the last lines:\n  ${this.lines.slice(-15).join('\n  ')}`);
  }
}

export function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// --- touch through the DevTools protocol --------------------------------------------------

export class Fingers {
  constructor(session) { this.session = session; this.down = new Map(); }

  async send(type) {
    const touchPoints = [...this.down.entries()].map(([id, at]) => ({ x: at.x, y: at.y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.session.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async press(id, at) { this.down.set(id, at); await this.send('touchStart'); }

  async move(id, at) { this.down.set(id, at); await this.send('touchMove'); }

  // The protocol compares each event's fingers with the last one's: a finger left out of a
  // touchMove is lifted; touchEnd (which takes no fingers) lifts the last one.
  async lift(id) {
    this.down.delete(id);
    if (this.down.size > 0) await this.send('touchMove');
    else await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A tap held for a few frames, so the game sees the finger down in one frame and up in a later one.
  async tap(at, holdMs = 250) {
    await this.press(0, at);
    await sleep(holdMs);
    await this.lift(0);
  }
}

// --- the picture --------------------------------------------------------------------------

// Decodes the 8-bit RGB or RGBA, non-interlaced PNG that Chromium's screenshots are.
export function decodePng(buffer) {
  let at = 8;
  let width = 0; let height = 0; let channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      const depth = body[8]; const colour = body[9]; const interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error('unexpected PNG format');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left); const pb = Math.abs(p - up); const pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = value & 0xff;
    }
  }
  return { width, height, pixel: (x, y) => [...pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
}


// Starts Chromium with a fresh profile and opens a touch page of the game's screen size.
// Returns null (and prints why) when no chromium can start.
export async function openBrowser() {
  const chromium = findChromium();
  if (!chromium) {
    console.log("browser-test: SKIPPED: no chromium found (set CHROMIUM or install Debian's chromium)");
    return null;
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'morrowhilldon-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: chromiumArguments(profile), timeout: 60_000 });
  } catch (error) {
    fs.rmSync(profile, { recursive: true, force: true });
    console.log(`browser-test: SKIPPED: chromium cannot start: ${String(error.message).split('\n')[0]}`);
    return null;
  }
  const page = await browser.newPage();
  await page.setViewport({ ...Screen, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const log = new PageLog(page);
  const fingers = new Fingers(await page.createCDPSession());
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, log, fingers, close };
}

// From a fresh profile: the login panel, the login, a new game, home.
export async function logInAndStartNewGame(page, log, fingers, url, onLoginPanel = async () => {}) {
  await page.goto(url, { waitUntil: 'load' });
  await log.waitFor(/\[web\] saved files read from IndexedDB/, 'the saved files');
  await log.waitFor(/try login failed show login ui/, 'the login panel');
  await sleep(1000);
  await onLoginPanel();
  await fingers.tap(At.login);
  await log.waitFor(/toast login_success/, 'the login');
  await sleep(1500);
  await fingers.tap(At.newGameWithoutSave);
  await log.waitFor(/map 'home' ready/, 'home');
}
