// Plays the browser build in headless Chromium as a player on a touch screen would: logs in
// and starts a new game by touch (Chrome DevTools Protocol touch events), walks the hero into
// the hire office with the on-screen joystick while a second finger taps 防御, saves through
// the settings panel, reloads the page, continues the saved game, checks the picture of home,
// walks through the 出征 gate to war_001, and checks the log lines the page forwards to the
// console (the expected ones there, no error among them).
//
//   node browser-test.mjs URL [SHOTS_FOLDER]
//
// Exit code 0: passed; 1: failed; 77: skipped (no chromium that starts; the reason is printed).
// CHROMIUM names the browser program; else chromium (or chromium-browser) on PATH.

import fs from 'node:fs';
import path from 'node:path';
import { At, Skipped, decodePng, logInAndStartNewGame, openBrowser, sleep } from './page-driver.mjs';

const url = process.argv[2];
const shotsFolder = process.argv[3] || '';
if (!url) {
  console.error('usage: node browser-test.mjs URL [SHOTS_FOLDER]');
  process.exit(2);
}

// Home as the game draws it: many colours over the whole screen (not a blank or one-colour
// canvas), the grass, the red life bar at the top left and the light joystick ring.
function checkHomePicture(png) {
  const image = decodePng(png);
  const colours = new Set();
  for (let y = 0; y < image.height; y += 8) {
    for (let x = 0; x < image.width; x += 8) colours.add(image.pixel(x, y).map((c) => c >> 4).join(','));
  }
  const problems = [];
  if (colours.size < 40) problems.push(`only ${colours.size} colours: the picture is blank or nearly`);
  const isRed = ([r, g, b]) => r > 150 && g < 90 && b < 90;
  const isGreen = ([r, g, b]) => g > 100 && g > r + 20 && g > b + 40;
  const isLight = ([r, g, b]) => r > 180 && g > 180 && b > 170;
  const lifeBar = image.pixel(150, 76);
  if (!isRed(lifeBar)) problems.push(`the life bar at (150, 76) is ${lifeBar}, not red`);
  const grass = image.pixel(60, 680);
  if (!isGreen(grass)) problems.push(`the ground at (60, 680) is ${grass}, not grass green`);
  const knob = image.pixel(At.joystick.x, At.joystick.y);
  if (!isLight(knob)) problems.push(`the joystick knob at (${At.joystick.x}, ${At.joystick.y}) is ${knob}, not light`);
  return problems;
}

// --- the play -----------------------------------------------------------------------------

async function readSave(page, file) {
  return page.evaluate((name) => (Module.FS.analyzePath(name).exists ? Module.FS.readFile(name, { encoding: 'utf8' }) : null), file);
}

async function saveWithTheSettingsPanel(page, fingers, log) {
  await fingers.tap(At.settings);
  await sleep(1500);
  const from = log.mark();
  await fingers.tap(At.saveGame);
  const line = await log.waitFor(/\[info\] save [\s\S]*, (\/\S+)$/, 'the save', from, 60_000);
  await log.waitFor(/\[web\] saved files written to IndexedDB/, 'the copy to IndexedDB', from, 60_000);
  await fingers.tap(At.closePanel);
  await sleep(800);
  return /, (\/\S+)$/.exec(line)[1];
}

// Holds the joystick pushed from its centre by (dx, dy) until `pattern` is in the log. The
// thumb lands a little off the centre, on the way it then slides, as a thumb does.
async function walk(fingers, log, dx, dy, pattern, what) {
  const from = log.mark();
  await fingers.press(1, { x: At.joystick.x + dx / 4, y: At.joystick.y + dy / 4 });
  for (let step = 3; step <= 8; ++step) {
    await fingers.move(1, { x: At.joystick.x + (dx * step) / 8, y: At.joystick.y + (dy * step) / 8 });
    await sleep(40);
  }
  try {
    return await log.waitFor(pattern, what, from, 60_000);
  } finally {
    await fingers.lift(1);
  }
}

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (shotsFolder) {
    fs.mkdirSync(shotsFolder, { recursive: true });
    fs.writeFileSync(path.join(shotsFolder, `${name}.png`), png);
  }
  return png;
}

async function play(page, log, fingers) {
  const started = Date.now();
  await logInAndStartNewGame(page, log, fingers, url, () => shot(page, 'login'));
  console.log(`browser-test: home is up after ${((Date.now() - started) / 1000).toFixed(1)} s`);
  // The controls answer once the map has faded in.
  await sleep(5000);

  // Up the joystick, the hero walks into the hire office (雇佣所) before him and its panel
  // opens; on the way a second finger taps 防御, so two fingers are down at once.
  const walking = walk(fingers, log, 0, -80, /the hero comes to 'HireOffice'/, 'the walk to the hire office');
  await sleep(800);
  await fingers.press(2, At.defend);
  await sleep(300);
  await fingers.lift(2);
  await walking;
  await sleep(1500);
  await shot(page, 'town-panel');
  await fingers.tap(At.closeTownPanel);
  await sleep(1000);

  const saveFile = await saveWithTheSettingsPanel(page, fingers, log);
  const savedText = await readSave(page, saveFile);
  if (savedText === null) throw new Error(`the save ${saveFile} is not in the page's files`);

  // A reload keeps the account and the save: the start panel offers 继续游戏.
  const reloaded = log.mark();
  await page.reload({ waitUntil: 'load' });
  await log.waitFor(/\[web\] saved files read from IndexedDB/, 'the saved files after the reload', reloaded);
  await log.waitFor(/toast login_success/, 'the remembered login', reloaded);
  const kept = await readSave(page, saveFile);
  if (kept !== savedText) throw new Error(`after the reload ${saveFile} is not the saved game: ${kept === null ? 'missing' : 'different'}`);
  await sleep(1500);
  await fingers.tap(At.continueWithSave);
  await log.waitFor(/map 'home' ready/, 'home of the continued game', reloaded);
  await sleep(5000);
  const problems = checkHomePicture(await shot(page, 'home'));
  if (problems.length > 0) throw new Error(`the picture of home is wrong: ${problems.join('; ')}`);

  // Down the joystick, through the 出征 gate behind the hero, to the first battle map.
  await walk(fingers, log, 0, 80, /map 'war_001' ready/, 'the way through the 出征 gate to war_001');
  await sleep(3000);
  await shot(page, 'war_001');

  const expected = [/Morrowhilldon \S+ starting/, /data folder: \/libsdl\//, /content folder: \/content/,
                    /font: \/fonts\/morrowhilldon-zh\.ttf/, /window \d+x\d+, OpenGL OpenGL ES 3\.0/, /scene 'Main' loaded/,
                    /store companion: remembered the account/, /browser main loop starting \(paced by a timer\)/];
  for (const pattern of expected) {
    if (!log.has(pattern)) throw new Error(`the log has no line like ${pattern}`);
  }
  if (log.errors.length > 0) throw new Error(`error lines on the console:\n  ${log.errors.join('\n  ')}`);
  console.log(`browser-test: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

async function main() {
  const browser = await openBrowser();
  if (!browser) return Skipped;
  const { page, log, fingers } = browser;
  try {
    await play(page, log, fingers);
    return 0;
  } catch (error) {
    await shot(page, 'failure').catch(() => {});
    console.error(`browser-test: FAILED: ${error.message}`);
    console.error(`browser-test: the page's last lines:\n  ${log.lines.slice(-25).join('\n  ')}`);
    return 1;
  } finally {
    await browser.close();
  }
}

process.exit(await main());
