// The development level server against the shared test back end's PostgreSQL cluster: one
// listener of its own (its own access folder, so its own game id and tokens, which keeps its
// levels apart from other tests'), plus a check that `backend/peer start` runs one too.
//   node backend/test/devlevels.js FIXTURE_DIR      (exit 77: skipped, the back end cannot run)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const assert = require('assert/strict');
const devlevels = require('../devlevels');

const dir = process.argv[2];
if (fs.existsSync(path.join(dir, 'unavailable'))) {
  console.log(`skipped: missing ${fs.readFileSync(path.join(dir, 'unavailable'), 'utf8').trim()}`);
  process.exit(77);
}
const state = fs.readFileSync(path.join(dir, 'state'), 'utf8').trim();
const env = Object.fromEntries(fs.readFileSync(path.join(state, 'ports.env'), 'utf8')
  .split('\n').filter(Boolean).map(l => l.split('=')));
const password = fs.readFileSync(path.join(state, 'db.password'), 'utf8').trim();
const databaseUri = `postgres://parse:${password}@127.0.0.1:${env.PG_PORT}/parse`;

let base = '';
let accessDir = '';
const clients = {};

// ---- requests and replies ---------------------------------------------------------------
async function post(query, form, { person, token, url = base, rawBody } = {}) {
  const headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
  const bearer = token !== undefined ? token : person ? clients[person].token : undefined;
  if (bearer !== undefined) headers.Authorization = `Bearer ${bearer}`;
  const body = rawBody !== undefined ? rawBody : new URLSearchParams(form || {}).toString();
  const r = await fetch(`${url}/dev/index.php?${new URLSearchParams(query)}`,
    { method: 'POST', headers, body });
  const text = await r.text();
  return { http: r.status, text, ...parseReply(text) };
}

const unescape = s => s.replace(/&(amp|lt|gt|quot|apos);/g,
  (_, e) => ({ amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" })[e]);

// The root's name and attributes and its direct children's start tags (enough for these
// replies, whose values never hold '>').
function parseReply(text) {
  const root = /^<([A-Za-z]+)((?:\s+[A-Za-z]+="[^"]*")*)\s*\/?>/.exec(text);
  if (!root) return { root: null, attrs: {}, children: [] };
  const attrs = Object.fromEntries([...root[2].matchAll(/([A-Za-z]+)="([^"]*)"/g)]
    .map(([, k, v]) => [k, unescape(v)]));
  const name = root[1] === 'levels' ? 'level' : 'levelVal';
  const children = [...text.matchAll(new RegExp(`<${name}((?:\\s+[A-Za-z]+="[^"]*")*)>`, 'g'))]
    .map(m => Object.fromEntries([...m[1].matchAll(/([A-Za-z]+)="([^"]*)"/g)]
      .map(([, k, v]) => [k, unescape(v)])));
  return { root: root[1], attrs, children };
}

const SAVE = { action: 'levels', type: 'save' };
const REMOVE = { action: 'levels', type: 'removeOne' };
const ALL = { action: 'levels', type: 'getAll' };
const ONE = { action: 'levels', type: 'getOne' };

const levelXml = (rows, num = 7, seconds = 60) =>
  `<level num="${num}" colorCount="0" treeStarTime="${seconds}" moves="0" score="1000">\n` +
  rows.map(r => `\t<row>${r.join(',')}</row>\n`).join('') + '</level>';
const GRID = [[1, 1, 1], [0, 40, 5], [33, 8, 13]];

const saveForm = (person, extra = {}) => ({
  userId: person, deviceId: 'test-device', gameId: clients[person].gameId, levelNum: '7',
  treeStarTime: '60', isPrivate: '0', levelXML: levelXml(GRID), ...extra,
});

async function saveNew(person, extra = {}) {
  const r = await post(SAVE, saveForm(person, extra), { person });
  assert.equal(r.attrs.status, 'success', r.text);
  return Number(r.attrs.levelId);
}

// ---- the tests --------------------------------------------------------------------------
const tests = {
  async peerStartedItsListener() {
    assert.ok(env.DEVLEVELS_URL, 'ports.env names the level server');
    const r = await post(ALL, {}, { url: env.DEVLEVELS_URL });
    assert.equal(r.http, 401);
    assert.deepEqual([r.attrs.status, r.attrs.msg], ['error', 'Not authorised!']);
  },

  async clientFilesHoldTheTokenAndOnlyProductionTheCheck() {
    for (const [person, c] of Object.entries(clients)) {
      assert.match(c.gameId, /^[0-9]{12}$/);
      assert.match(c.token, /^[0-9a-f]{64}$/);
      assert.equal('check' in c, person === 'production', person);
      const mode = fs.statSync(path.join(accessDir, 'clients', `${person}.json`)).mode & 0o777;
      assert.equal(mode, 0o600, person);
    }
    assert.match(clients.production.check, /^[A-Za-z0-9]{3}$/);
    const stored = fs.readFileSync(path.join(accessDir, 'access.json'), 'utf8');
    for (const c of Object.values(clients)) assert.ok(!stored.includes(c.token));
    assert.ok(!stored.includes(`"${clients.production.check}"`));
  },

  async aNewSaveThenOneWithItsLevelIdReplacesIt() {
    const first = await post(SAVE, saveForm('designer1'), { person: 'designer1' });
    assert.equal(first.attrs.status, 'success', first.text);
    const id = Number(first.attrs.levelId);
    assert.ok(Number.isInteger(id) && id > 0, first.text);
    const other = await saveNew('designer1');
    assert.notEqual(other, id, 'a save without levelId makes a new level');

    const changed = levelXml([[2, 3], [6, 7]], 8, 75);
    const second = await post(SAVE, saveForm('designer1',
      { levelId: String(id), levelNum: '8', treeStarTime: '75', levelXML: changed }),
    { person: 'designer1' });
    assert.equal(second.attrs.status, 'success', second.text);
    assert.equal(Number(second.attrs.levelId), id);

    const back = await post(ONE, { levelId: String(id) }, { person: 'designer1' });
    assert.equal(back.attrs.status, 'success', back.text);
    assert.equal(back.attrs.count, '1');
    assert.deepEqual(back.children, [{ levelId: String(id), author: 'designer1' }]);
    assert.ok(back.text.includes(`<levelVal levelId="${id}" author="designer1">${changed}</levelVal>`),
      back.text);
  },

  async refusals() {
    const id = await saveNew('designer1');
    const big = n => 'x'.repeat(n);
    const row17 = Array(17).fill(1);
    // [name, query, form, options, http status, message]
    const cases = [
      ['no token', SAVE, saveForm('designer1'), { person: undefined }, 401, 'Not authorised!'],
      ['a wrong token', SAVE, saveForm('designer1'), { token: clients.designer1.token.replace(/./, c => c === 'a' ? 'b' : 'a') }, 401, 'Not authorised!'],
      ['no user', SAVE, saveForm('designer1', { userId: undefined }), {}, 200, 'User is undefined!'],
      ['an empty user', SAVE, saveForm('designer1', { userId: '' }), {}, 200, 'User is undefined!'],
      ['another user than the token\'s', SAVE, saveForm('designer1', { userId: 'designer2' }), {}, 403, 'Wrong user for this token!'],
      ['a quote in the user', SAVE, saveForm('designer1', { userId: 'designer1"' }), {}, 403, 'Wrong user for this token!'],
      ['a huge user', SAVE, saveForm('designer1', { userId: big(65) }), {}, 200, 'Wrong user!'],
      ['a control character in the user', SAVE, saveForm('designer1', { userId: 'designer1\n' }), {}, 200, 'Wrong user!'],
      ['no device', SAVE, saveForm('designer1', { deviceId: undefined }), {}, 200, 'Device is undefined!'],
      ['a huge device', SAVE, saveForm('designer1', { deviceId: big(129) }), {}, 200, 'Wrong device!'],
      ['a wrong game id', SAVE, saveForm('designer1', { gameId: '123456789012' }), {}, 200, 'Wrong game ID!'],
      ['no game id', SAVE, saveForm('designer1', { gameId: undefined }), {}, 200, 'Wrong game ID!'],
      ['a quote in the game id', SAVE, saveForm('designer1', { gameId: clients.designer1.gameId + '"' }), {}, 200, 'Wrong game ID!'],
      ['a quote in the level number', SAVE, saveForm('designer1', { levelNum: '7"' }), {}, 200, 'Wrong level number!'],
      ['level number 0', SAVE, saveForm('designer1', { levelNum: '0' }), {}, 200, 'Wrong level number!'],
      ['a huge level number', SAVE, saveForm('designer1', { levelNum: '99999999999' }), {}, 200, 'Wrong level number!'],
      ['a negative time', SAVE, saveForm('designer1', { treeStarTime: '-15' }), {}, 200, 'Wrong three-star time!'],
      ['a quote in the time', SAVE, saveForm('designer1', { treeStarTime: "60'" }), {}, 200, 'Wrong three-star time!'],
      ['a time over 900 s', SAVE, saveForm('designer1', { treeStarTime: '901' }), {}, 200, 'Wrong three-star time!'],
      ['privacy 2', SAVE, saveForm('designer1', { isPrivate: '2' }), {}, 200, 'Wrong privacy!'],
      ['a quote in the privacy', SAVE, saveForm('designer1', { isPrivate: '0"' }), {}, 200, 'Wrong privacy!'],
      ['a quote in the level id', SAVE, saveForm('designer1', { levelId: `${id}"` }), {}, 200, 'Wrong level ID!'],
      ['a level id past 32 bits', SAVE, saveForm('designer1', { levelId: '2147483648' }), {}, 200, 'Wrong level ID!'],
      ['a level id not stored', SAVE, saveForm('designer1', { levelId: '2147483647' }), {}, 200, 'No level with this ID!'],
      ['no level', SAVE, saveForm('designer1', { levelXML: undefined }), {}, 200, 'Level is undefined!'],
      ['a quote in the level', SAVE, saveForm('designer1', { levelXML: levelXml(GRID).replace('moves="0"', 'moves="0" a="\'"') }), {}, 200, 'Wrong level XML!'],
      ['markup in a row', SAVE, saveForm('designer1', { levelXML: levelXml(GRID).replace('<row>1,1,1', '<row><b/>1,1,1') }), {}, 200, 'Wrong level XML!'],
      ['a second level', SAVE, saveForm('designer1', { levelXML: levelXml(GRID) + levelXml(GRID) }), {}, 200, 'Wrong level XML!'],
      ['an unknown attribute', SAVE, saveForm('designer1', { levelXML: levelXml(GRID).replace('moves=', 'onload=') }), {}, 200, 'Wrong level XML!'],
      ['an attribute twice', SAVE, saveForm('designer1', { levelXML: levelXml(GRID).replace('moves=', 'score=') }), {}, 200, 'Wrong level XML!'],
      ['a level without rows', SAVE, saveForm('designer1', { levelXML: levelXml([]) }), {}, 200, 'Wrong level XML!'],
      ['ragged rows', SAVE, saveForm('designer1', { levelXML: levelXml([[1, 1], [1]]) }), {}, 200, 'Uneven rows!'],
      ['code 17', SAVE, saveForm('designer1', { levelXML: levelXml([[1, 17]]) }), {}, 200, 'Wrong cell code!'],
      ['code 41', SAVE, saveForm('designer1', { levelXML: levelXml([[41]]) }), {}, 200, 'Wrong cell code!'],
      ['an empty code', SAVE, saveForm('designer1', { levelXML: levelXml([[1, '']]) }), {}, 200, 'Wrong cell code!'],
      ['17 rows', SAVE, saveForm('designer1', { levelXML: levelXml(Array(17).fill([1])) }), {}, 200, 'Too many rows!'],
      ['17 columns', SAVE, saveForm('designer1', { levelXML: levelXml([row17]) }), {}, 200, 'Too many columns!'],
      ['a huge level', SAVE, saveForm('designer1', { levelXML: levelXml(GRID) + ' '.repeat(17000) }), {}, 200, 'Level is too large!'],
      ['a huge body', SAVE, saveForm('designer1', { deviceId: big(70000) }), {}, 413, 'Request too large!'],
      ['a repeated field', SAVE, null, { rawBody: new URLSearchParams(saveForm('designer1')).toString() + '&levelNum=8' }, 200, 'Wrong level number!'],
      ['an unknown kind', { action: 'levels', type: 'drop' }, saveForm('designer1'), {}, 400, 'Unknown request!'],
      ['page "x"', ALL, { gameId: clients.designer1.gameId, userId: 'designer1', isPrivate: '0', pageNum: 'x' }, {}, 200, 'Wrong page number!'],
      ['page 0', ALL, { gameId: clients.designer1.gameId, userId: 'designer1', isPrivate: '0', pageNum: '0' }, {}, 200, 'Wrong page number!'],
      ['a list without user', ALL, { gameId: clients.designer1.gameId, isPrivate: '0', pageNum: '1' }, {}, 200, 'User is undefined!'],
      ['a list of a wrong game', ALL, { gameId: '000000000000', userId: 'designer1', isPrivate: '0', pageNum: '1' }, {}, 200, 'Wrong game ID!'],
      ['one level "x"', ONE, { levelId: 'x' }, {}, 200, 'Wrong level ID!'],
      ['a removal without user', REMOVE, { deviceId: '', gameId: clients.designer1.gameId, levelId: String(id) }, {}, 200, 'User is undefined!'],
      ['a removal of a wrong game', REMOVE, { userId: 'designer1', deviceId: '', gameId: '1', levelId: String(id) }, {}, 200, 'Wrong game ID!'],
    ];
    for (const [name, query, form, opts, http, msg] of cases) {
      const clean = form && Object.fromEntries(Object.entries(form).filter(([, v]) => v !== undefined));
      const r = await post(query, clean, { person: 'designer1', ...opts });
      assert.deepEqual([r.http, r.attrs.status, r.attrs.msg], [http, 'error', msg], `${name}: ${r.text.slice(0, 200)}`);
    }
    // Nothing was stored by a refused save: the level keeps what it had.
    const back = await post(ONE, { levelId: String(id) }, { person: 'designer1' });
    assert.ok(back.text.includes(levelXml(GRID)), back.text);
  },

  async anEmptyDeviceIsAccepted() {
    const id = await saveNew('designer1', { deviceId: '' });
    assert.ok(id > 0);
  },

  async removalNeedsTheAuthor() {
    const id = await saveNew('designer1');
    const form = person => ({ userId: person, deviceId: '', gameId: clients[person].gameId,
      levelId: String(id) });
    for (const person of ['designer2', 'production']) {
      const r = await post(REMOVE, form(person), { person });
      assert.deepEqual([r.http, r.attrs.status, r.attrs.msg],
        [403, 'error', 'Only the author may remove the level!'], person);
    }
    assert.equal((await post(ONE, { levelId: String(id) }, { person: 'designer1' })).attrs.status,
      'success');
    const own = await post(REMOVE, form('designer1'), { person: 'designer1' });
    assert.equal(own.attrs.status, 'success', own.text);
    const gone = await post(ONE, { levelId: String(id) }, { person: 'designer1' });
    assert.deepEqual([gone.attrs.status, gone.attrs.msg, gone.children.length],
      ['error', 'No level with this ID!', 0]);
    const again = await post(REMOVE, form('designer1'), { person: 'designer1' });
    assert.equal(again.attrs.msg, 'No level with this ID!');
  },

  async aSaveOverAnotherAuthorsLevelNeedsProduction() {
    const id = await saveNew('designer1');
    const over = person => post(SAVE, saveForm(person, { levelId: String(id),
      levelXML: levelXml([[person === 'production' ? 3 : 2]]) }), { person });
    const refused = await over('designer2');
    assert.deepEqual([refused.http, refused.attrs.msg], [403, 'Only the author may change the level!']);
    const allowed = await over('production');
    assert.equal(allowed.attrs.status, 'success', allowed.text);
    const back = await post(ONE, { levelId: String(id) }, { person: 'designer1' });
    assert.deepEqual(back.children, [{ levelId: String(id), author: 'designer1' }]);
    assert.ok(back.text.includes('<row>3</row>'), back.text);
  },

  // Both lists on a game of their own: the public list holds everyone's public levels, the
  // private list only the designer's own private ones; ten a page by level id.
  async bothListsPageByTen() {
    const ownAccess = fs.mkdtempSync(path.join(os.tmpdir(), 'gf2-devlevels-lists-'));
    const own = await devlevels.start({ databaseUri, port: 0, dir: ownAccess });
    const owned = {};
    const ownDir = path.join(ownAccess, 'clients');
    for (const p of ['designer1', 'designer2']) {
      owned[p] = JSON.parse(fs.readFileSync(path.join(ownDir, `${p}.json`), 'utf8'));
    }
    const url = `http://127.0.0.1:${own.port}`;
    try {
      const save = async (p, isPrivate, num) => {
        const r = await post(SAVE, { userId: p, deviceId: '', gameId: owned[p].gameId,
          levelNum: String(num), treeStarTime: '60', isPrivate: String(isPrivate),
          levelXML: levelXml([[1]], num) }, { token: owned[p].token, url });
        assert.equal(r.attrs.status, 'success', r.text);
        return Number(r.attrs.levelId);
      };
      const pub = [], priv1 = [], priv2 = [];
      for (let i = 0; i < 23; i++) pub.push(await save(i % 2 ? 'designer2' : 'designer1', 0, i + 1));
      for (let i = 0; i < 3; i++) priv1.push(await save('designer1', 1, 100 + i));
      priv2.push(await save('designer2', 1, 200));
      const list = (p, isPrivate, pageNum) => post(ALL, { gameId: owned[p].gameId, userId: p,
        isPrivate: String(isPrivate), pageNum: String(pageNum) }, { token: owned[p].token, url });
      // [person, isPrivate, page, expected ids, count]
      const cases = [
        ['designer1', 0, 1, pub.slice(0, 10), 23],
        ['designer2', 0, 2, pub.slice(10, 20), 23],
        ['designer1', 0, 3, pub.slice(20), 23],
        ['designer1', 0, 4, [], 23],
        ['designer1', 1, 1, priv1, 3],
        ['designer2', 1, 1, priv2, 1],
        ['designer2', 1, 2, [], 1],
      ];
      for (const [p, isPrivate, page, ids, count] of cases) {
        const r = await list(p, isPrivate, page);
        const label = `${p} private ${isPrivate} page ${page}`;
        assert.equal(r.attrs.status, 'success', `${label}: ${r.text}`);
        assert.equal(r.attrs.count, String(count), label);
        assert.deepEqual(r.children.map(c => Number(c.levelId)), ids, label);
        if (ids.length === 0) assert.match(r.text, /^<response [^>]*\/>$/, label);
      }
      // Another's private level is not given out one by one either.
      const other = await post(ONE, { levelId: String(priv2[0]) }, { token: owned.designer1.token, url });
      assert.equal(other.attrs.msg, 'No level with this ID!');
      const mine = await post(ONE, { levelId: String(priv2[0]) }, { token: owned.designer2.token, url });
      assert.equal(mine.attrs.count, '1');
    } finally {
      await own.close();
      fs.rmSync(ownAccess, { recursive: true, force: true });
    }
  },

  async bulkDownloadNeedsProductionAndTheCheck() {
    const versioned = levelXml([[4, 5]], 9, 45).replace('<level ', '<level version="1" ');
    const a = await saveNew('designer2', { levelXML: versioned });
    const b = await saveNew('designer1', { isPrivate: '1' });
    const bulk = check => ({ check, game: 'gfl' });
    // [name, person, query, http, message]
    const refused = [
      ['a designer', 'designer1', bulk(clients.production.check), 403, 'Not authorised!'],
      ['a wrong check', 'production', bulk(clients.production.check === 'aaa' ? 'aab' : 'aaa'), 403, 'Wrong check!'],
      ['a longer check', 'production', bulk(clients.production.check + 'x'), 403, 'Wrong check!'],
      ['a wrong game', 'production', { check: clients.production.check, game: 'gf' }, 200, 'Wrong game!'],
    ];
    for (const [name, person, query, http, msg] of refused) {
      const r = await post(query, {}, { person });
      assert.deepEqual([r.http, r.attrs.status, r.attrs.msg], [http, 'error', msg], name);
    }
    const r = await post(bulk(clients.production.check), {}, { person: 'production' });
    assert.equal(r.root, 'levels', r.text.slice(0, 200));
    const byId = Object.fromEntries(r.children.map(c => [c.levelId, c]));
    assert.deepEqual(byId[a], { levelId: String(a), num: '9', treeStarTime: '45', version: '1' });
    assert.deepEqual(byId[b], { levelId: String(b), num: '7', treeStarTime: '60' });
    assert.ok(r.text.includes(`<level levelId="${a}" num="9" treeStarTime="45" version="1">\n\t<row>4,5</row>\n</level>`), r.text);
  },
};

(async () => {
  let failed = 0;
  accessDir = fs.mkdtempSync(path.join(os.tmpdir(), 'gf2-devlevels-test-'));
  let server;
  try {
    server = await devlevels.start({ databaseUri, port: 0, dir: accessDir });
    base = `http://127.0.0.1:${server.port}`;
    for (const f of fs.readdirSync(path.join(accessDir, 'clients'))) {
      clients[path.basename(f, '.json')] = JSON.parse(fs.readFileSync(path.join(accessDir, 'clients', f), 'utf8'));
    }
    for (const [name, t] of Object.entries(tests)) {
      try {
        await t();
        console.log(`ok   ${name}`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${name}: ${e.stack || e}`);
      }
    }
  } finally {
    if (server) await server.close();
    fs.rmSync(accessDir, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
