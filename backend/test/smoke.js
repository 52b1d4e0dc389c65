// Smoke test of the local back end as the game sees it: health, the schema, the configuration,
// the cloud functions and the access rules. Run by CTest against the shared test back end:
//   node backend/test/smoke.js FIXTURE_DIR      (exit 77: skipped, the back end cannot run here)
'use strict';

const fs = require('fs');
const path = require('path');
const assert = require('assert/strict');

const dir = process.argv[2];
if (fs.existsSync(path.join(dir, 'unavailable'))) {
  console.log(`skipped: missing ${fs.readFileSync(path.join(dir, 'unavailable'), 'utf8').trim()}`);
  process.exit(77);
}
const state = fs.readFileSync(path.join(dir, 'state'), 'utf8').trim();
const env = Object.fromEntries(fs.readFileSync(path.join(state, 'ports.env'), 'utf8')
  .split('\n').filter(Boolean).map(l => l.split('=')));
const masterKey = fs.readFileSync(path.join(state, 'master.key'), 'utf8').trim();
const base = `${env.SERVER_URL}/parse/`;

async function call(method, p, body, { inst, master } = {}) {
  const headers = { 'X-Parse-Application-Id': env.APP_ID, 'Content-Type': 'application/json' };
  if (inst) headers['X-Parse-Installation-Id'] = inst;
  if (master) headers['X-Parse-Master-Key'] = masterKey;
  const r = await fetch(base + p, { method, headers,
    body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await r.text();
  let json = null;
  try { json = JSON.parse(text); } catch (e) { /* an HTML page */ }
  return { status: r.status, json, text };
}
const fn = (name, params, opts) => call('POST', `functions/${name}`, params, opts);
const ptr = id => ({ __type: 'Pointer', className: 'Player', objectId: id });
const forbidden = r => r.status >= 400 && r.json && r.json.code === 119;

const tests = {
  async health() {
    const r = await call('GET', 'health');
    assert.equal(r.status, 200);
  },
  async config() {
    const r = await call('GET', 'config');
    assert.equal(r.status, 200);
    assert.ok(r.json.params && 'config_android' in r.json.params);
  },
  async unknownClassRefused() {
    const r = await call('POST', 'classes/NoSuchClass', { a: 1 }, { inst: 'a' });
    assert.ok(r.status >= 400, r.text);
  },
  async timestampAndRegion() {
    const t = await fn('timestamp');
    assert.ok(Math.abs(t.json.result - Date.now()) < 60000);
    // Its value is switched by the client tests that share this back end.
    assert.equal(typeof (await fn('isGDPR')).json.result, 'boolean');
  },
  async ownership() {
    const a = 'inst-a-' + Date.now(), b = 'inst-b-' + Date.now();
    const p = await call('POST', 'classes/Player', { maxDoneLevel: 1 }, { inst: a });
    assert.equal(p.status, 201, p.text);
    const id = p.json.objectId;
    assert.equal((await call('PUT', `classes/Player/${id}`, { maxDoneLevel: 2 }, { inst: a })).status, 200);
    assert.ok(forbidden(await call('PUT', `classes/Player/${id}`, { maxDoneLevel: 9 }, { inst: b })));
    assert.ok(forbidden(await call('DELETE', `classes/Player/${id}`, undefined, { inst: b })));
    assert.ok(forbidden(await call('GET', 'classes/Player?where=' +
      encodeURIComponent(JSON.stringify({ maxDoneLevel: 2 })), undefined, { inst: b })));
    const found = await call('GET', 'classes/Player?where=' +
      encodeURIComponent(JSON.stringify({ objectId: id })), undefined, { inst: b });
    assert.equal(found.json.results.length, 1);
    const dev = await call('POST', 'classes/Device', { playerId: ptr(id), uniqueId: 'u-' + id }, { inst: a });
    assert.equal(dev.status, 201, dev.text);
    assert.ok(forbidden(await call('POST', 'classes/Device', { playerId: ptr(id) }, { inst: b })));
    assert.ok(forbidden(await call('POST', 'classes/LevelData', { playerId: ptr(id), num: 0 }, { inst: b })));
    const batch = await call('POST', 'batch', { requests: [
      { method: 'POST', path: '/parse/classes/LevelData', body: { playerId: ptr(id), num: 0, score: 5, stars: 1 } },
      { method: 'POST', path: '/parse/classes/LevelData', body: { playerId: ptr(id), num: 1, score: 6, stars: 2 } },
    ] }, { inst: a });
    assert.equal(batch.status, 200, batch.text);
    assert.ok(batch.json.every(x => x.success), batch.text);
    // Another install hands itself the player by finding its device.
    assert.ok(forbidden(await fn('removeClassEntries', { className: 'LevelData', playerId: id, limit: 0 }, { inst: b })));
    const lookup = await fn('isDeviceIFAinDB', { uniqueId: 'u-' + id }, { inst: b });
    assert.equal(lookup.json.result[0].playerId.objectId, id);
    const removed = await fn('removeClassEntries', { className: 'LevelData', playerId: id, limit: 0 }, { inst: b });
    assert.deepEqual(removed.json.result, { found: 2 });
    assert.deepEqual((await fn('removeClassEntries', { className: 'Invites', playerId: id, limit: 0 }, { inst: b })).json.result, { found: 0 });
    for (const className of ['_User', 'Player', 'CompetitionConfig', 'Whatever'])
      assert.ok(forbidden(await fn('removeClassEntries', { className, playerId: id, limit: 0 }, { inst: b })), className);
    assert.ok((await fn('removeClassEntries', { className: 'Errors', playerId: id, limit: -1 }, { inst: b })).status >= 400);
  },
  // A player erasing itself while the client's other removals take the same rows: every row
  // the erase finds may be gone by the time it destroys it, and the player must still go.
  async erasingWhileTheRowsGoElsewhere() {
    for (let round = 0; round < 6; round++) {
      const inst = `inst-erase-${round}-${Date.now()}`;
      const p = await call('POST', 'classes/Player', { maxDoneLevel: 30 }, { inst });
      assert.equal(p.status, 201, p.text);
      const id = p.json.objectId;
      const batch = await call('POST', 'batch', { requests: Array.from({ length: 30 }, (_, num) => (
        { method: 'POST', path: '/parse/classes/LevelData', body: { playerId: ptr(id), num, score: 9, stars: 3 } })) },
      { inst });
      assert.ok(batch.json.every(x => x.success), batch.text);
      const dev = await call('POST', 'classes/Device', { playerId: ptr(id), uniqueId: 'e-' + id }, { inst });
      assert.equal(dev.status, 201, dev.text);
      const rows = batch.json.map(x => x.success.objectId);
      // As the cheat's "clear data" sends them: none awaits another.
      const [erase] = await Promise.all([
        fn('removePlayer', { playerId: id, newId: id }, { inst }),
        fn('removeDevice', { deviceId: dev.json.objectId }, { inst }),
        ...rows.map(r => call('DELETE', `classes/LevelData/${r}`, undefined, { inst })),
      ]);
      assert.equal(erase.status, 200, `round ${round}: ${erase.text}`);
      const left = await call('GET', `classes/Player/${id}`, undefined, { master: true });
      assert.equal(left.status, 404, `round ${round}: the player stayed`);
    }
  },
  async analyticsCreateOnly() {
    const r = await call('POST', 'classes/Victories', { levelNum: 3, version: 374 }, { inst: 'x' });
    assert.equal(r.status, 201, r.text);
    assert.ok((await call('GET', 'classes/Victories', undefined, { inst: 'x' })).status >= 400);
    const back = await call('GET', `classes/Victories/${r.json.objectId}`, undefined, { master: true });
    assert.equal(back.json.levelNum, 3);
  },
  async badParameters() {
    assert.ok((await fn('isDeviceIFAinDB', {})).status >= 400);
    assert.ok((await fn('findPlayersByFbIds', { fbIds: 'x' })).status >= 400);
  },
};

(async () => {
  let failed = 0;
  for (const [name, t] of Object.entries(tests)) {
    try {
      await t();
      console.log(`ok   ${name}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.stack || e}`);
    }
  }
  process.exit(failed ? 1 : 0);
})();
