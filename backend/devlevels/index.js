// The development level server: designers' levels saved from the level editor, listed page by
// page for the level browser, and removed. One route, POST /dev/index.php; the request kind in
// the query, its fields in an URL-encoded form, every reply an XML element. It listens on the
// loopback only, beside the cloud back end in the same process.
//
// Every request carries "Authorization: Bearer <token>" (see access.js); the form's userId must
// be the token's designer, a removal or a save over a stored level needs its author (or, for a
// save, the production right), and the bulk download needs the production right and the check
// value. Inputs are taken only as whole numbers in range or as bounded texts; tokens, the check
// and bodies are never logged.
//
// Sections: replies; fields; the request kinds; the listener.
'use strict';

const express = require('express');
const access = require('./access');
const levelXml = require('./levelXml');
const store = require('./store');

const MAX_USER = 64;
const MAX_DEVICE = 128;
const MAX_LEVEL_NUM = 100000;
const MAX_SECONDS = 900;
const MAX_PAGE = 100000;
const MAX_LEVEL_ID = 2147483647;

// ---- replies ----------------------------------------------------------------------------
const escape = s => String(s).replace(/[&<>"']/g,
  c => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' })[c]);

function reply(res, httpStatus, attributes, children = '', root = 'response') {
  const attrs = Object.entries(attributes).map(([k, v]) => ` ${k}="${escape(v)}"`).join('');
  res.status(httpStatus).type('application/xml')
    .send(children ? `<${root}${attrs}>${children}</${root}>` : `<${root}${attrs}/>`);
}

class Refusal extends Error {
  constructor(message, httpStatus = 200, extra = {}) {
    super(message);
    this.httpStatus = httpStatus;
    this.extra = extra;
  }
}

// ---- fields -----------------------------------------------------------------------------
// One value of a form or query key; a repeated key counts as wrong.
function field(source, name) {
  const v = source ? source[name] : undefined;
  if (v === undefined) return undefined;
  return typeof v === 'string' ? v : null;
}

function wholeNumber(text, min, max, message) {
  if (typeof text !== 'string' || !/^[0-9]{1,10}$/.test(text)) throw new Refusal(message);
  const n = Number(text);
  if (n < min || n > max) throw new Refusal(message);
  return n;
}

const printable = (s, max) => s.length <= max && !/[\u0000-\u001f\u007f]/.test(s);

// The designer of the request's bearer token.
function designerOf(req, rules) {
  const header = req.get('authorization') || '';
  const m = /^Bearer ([^\s]+)$/.exec(header);
  const designer = m ? rules.designer(m[1]) : null;
  if (!designer) throw new Refusal('Not authorised!', 401);
  return designer;
}

// userId (must be the token's), deviceId (may be empty) and gameId, in that order of refusal.
function identity(form, designer, rules, { device = true } = {}) {
  const userId = field(form, 'userId');
  if (userId === undefined || userId === '') throw new Refusal('User is undefined!');
  if (userId === null || !printable(userId, MAX_USER)) throw new Refusal('Wrong user!');
  if (userId !== designer.personId) throw new Refusal('Wrong user for this token!', 403);
  let deviceId = '';
  if (device) {
    deviceId = field(form, 'deviceId');
    if (deviceId === undefined) throw new Refusal('Device is undefined!');
    if (deviceId === null || !printable(deviceId, MAX_DEVICE)) throw new Refusal('Wrong device!');
  }
  if (field(form, 'gameId') !== rules.gameId) throw new Refusal('Wrong game ID!');
  return { userId, deviceId };
}

const levelIdOf = form => wholeNumber(field(form, 'levelId'), 1, MAX_LEVEL_ID, 'Wrong level ID!');
const privacyOf = form => wholeNumber(field(form, 'isPrivate'), 0, 1, 'Wrong privacy!') === 1;

// One stored level inside a list reply.
const levelVal = row =>
  `<levelVal levelId="${row.level_id}" author="${escape(row.author)}">${row.level_xml}</levelVal>`;

// ---- the request kinds ------------------------------------------------------------------
async function save(form, designer, rules, db) {
  const { deviceId } = identity(form, designer, rules);
  const levelNum = wholeNumber(field(form, 'levelNum'), 1, MAX_LEVEL_NUM, 'Wrong level number!');
  const treeStarTime = wholeNumber(field(form, 'treeStarTime'), 0, MAX_SECONDS,
    'Wrong three-star time!');
  const isPrivate = privacyOf(form);
  const xml = field(form, 'levelXML');
  const parsed = levelXml.parse(xml === null ? '' : xml);
  if (parsed.error) throw new Refusal(parsed.error);
  const level = { gameId: rules.gameId, author: designer.personId, deviceId, levelNum,
    treeStarTime, isPrivate, levelXml: xml.trim() };
  if (field(form, 'levelId') === undefined) {
    const levelId = await db.insert(level);
    return { msg: 'Level saved!', levelId };
  }
  const levelId = levelIdOf(form);
  const stored = await db.find(rules.gameId, levelId);
  if (!stored) throw new Refusal('No level with this ID!');
  if (stored.author !== designer.personId && !designer.production) {
    throw new Refusal('Only the author may change the level!', 403);
  }
  await db.update(levelId, level);
  return { msg: 'Level saved!', levelId };
}

async function removeOne(form, designer, rules, db) {
  identity(form, designer, rules);
  const levelId = levelIdOf(form);
  const stored = await db.find(rules.gameId, levelId);
  if (!stored) throw new Refusal('No level with this ID!');
  if (stored.author !== designer.personId) {
    throw new Refusal('Only the author may remove the level!', 403);
  }
  await db.remove(rules.gameId, levelId);
  return { msg: 'Level removed!' };
}

async function getAll(form, designer, rules, db) {
  identity(form, designer, rules, { device: false });
  const isPrivate = privacyOf(form);
  const pageNum = wholeNumber(field(form, 'pageNum'), 1, MAX_PAGE, 'Wrong page number!');
  const page = await db.page(rules.gameId, isPrivate, designer.personId, pageNum);
  return { attributes: { count: page.count }, children: page.rows.map(levelVal).join('') };
}

async function getOne(form, designer, rules, db) {
  const levelId = levelIdOf(form);
  const stored = await db.find(rules.gameId, levelId);
  const visible = stored &&
    (!stored.is_private || stored.author === designer.personId || designer.production);
  if (!visible) throw new Refusal('No level with this ID!', 200, { count: 0 });
  return { attributes: { count: 1 }, children: levelVal(stored) };
}

// Every stored level of the game as a `level` element with its levelId, num, treeStarTime,
// its version when it has one, and its rows.
async function download(query, designer, rules, db) {
  if (!designer.production) throw new Refusal('Not authorised!', 403);
  if (!rules.checkMatches(field(query, 'check'))) throw new Refusal('Wrong check!', 403);
  if (field(query, 'game') !== rules.game) throw new Refusal('Wrong game!');
  const rows = await db.all(rules.gameId);
  const levels = [];
  for (const row of rows) {
    const parsed = levelXml.parse(row.level_xml);
    if (parsed.error) continue;
    const a = parsed.attributes;
    const version = 'version' in a ? ` version="${a.version}"` : '';
    const lines = parsed.rows.map(r => `\n\t<row>${r.join(',')}</row>`).join('');
    levels.push(`<level levelId="${row.level_id}" num="${a.num}" ` +
      `treeStarTime="${a.treeStarTime}"${version}>${lines}\n</level>`);
  }
  return { attributes: { count: levels.length }, children: levels.join('\n'), root: 'levels' };
}

const KINDS = { save, removeOne, getAll, getOne };

// ---- the listener -----------------------------------------------------------------------
function router(rules, db) {
  const r = express.Router();
  const form = express.urlencoded({ extended: false, limit: '64kb', parameterLimit: 16 });
  r.post('/dev/index.php', form, async (req, res) => {
    const query = req.query || {};
    const bulk = query.check !== undefined || query.game !== undefined;
    const kind = field(query, 'action') === 'levels' ? KINDS[field(query, 'type')] : undefined;
    try {
      const designer = designerOf(req, rules);
      if (!bulk && !kind) throw new Refusal('Unknown request!', 400);
      const out = bulk ? await download(query, designer, rules, db)
        : await kind(req.body || {}, designer, rules, db);
      if (out.children !== undefined) {
        reply(res, 200, { status: 'success', ...out.attributes }, out.children, out.root);
      } else {
        reply(res, 200, { status: 'success', ...out });
      }
    } catch (e) {
      if (e instanceof Refusal) {
        reply(res, e.httpStatus, { status: 'error', msg: e.message, ...e.extra });
        return;
      }
      console.error(`devlevels: ${field(query, 'type') || 'bulk download'} failed: ${
        e && e.code ? e.code : ''} ${e && e.message ? e.message : e}`);
      reply(res, 500, { status: 'error', msg: 'Server error!' });
    }
  });
  // A body too large or malformed: told in XML like any refusal, the body not echoed.
  r.use((err, req, res, next) => {
    if (!err) return next();
    const tooLarge = err.type === 'entity.too.large' || err.type === 'parameters.too.many';
    reply(res, tooLarge ? 413 : 400, { status: 'error',
      msg: tooLarge ? 'Request too large!' : 'Malformed request!' });
  });
  return r;
}

// Opens the database and the access rules and listens on 127.0.0.1:port. Resolves to
// { port, close() }.
async function start({ databaseUri, port, dir }) {
  const rules = access.load(dir);
  const db = await store.open(databaseUri);
  const app = express();
  app.disable('x-powered-by');
  app.set('query parser', 'simple');
  app.use(router(rules, db));
  app.use((req, res) => reply(res, 404, { status: 'error', msg: 'Unknown request!' }));
  const server = await new Promise((resolve, reject) => {
    const s = app.listen(port, '127.0.0.1', () => resolve(s));
    s.on('error', reject);
  });
  return {
    port: server.address().port,
    close: () => new Promise(resolve => server.close(() => db.close().then(resolve, resolve))),
  };
}

module.exports = { start, router };
