// The local social sign-in service (a Facebook-style stand-in) served at /social: accounts from
// a fixture file, logins that hand out tokens with the account's id and permissions, Graph
// answers for /me and /me/friends with first names, a picture per account, and the unlinking
// errors (code 8) once a token is revoked, the app removed or the account deleted. Tests add
// accounts and revoke tokens with master-key calls. The cloud code checks tokens here.
//
// Sections: state; pictures; Graph errors; routes; verification.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const express = require('express');

// ---- state -----------------------------------------------------------------------------
const accounts = new Map(); // id -> { id, first_name, friends: [ids], removedApp, deleted }
const tokens = new Map(); // token -> { userId, permissions, revoked }
const MAX_ACCOUNTS = 10000;
const ID = /^[0-9]{1,32}$/;

function addAccount(a) {
  if (!a || typeof a.id !== 'string' || !ID.test(a.id)) throw new Error('account id must be digits');
  if (accounts.size >= MAX_ACCOUNTS && !accounts.has(a.id)) throw new Error('too many accounts');
  const friends = Array.isArray(a.friends) ? a.friends.filter(f => typeof f === 'string' && ID.test(f)) : [];
  accounts.set(a.id, {
    id: a.id,
    first_name: typeof a.first_name === 'string' ? a.first_name.slice(0, 64) : '',
    friends,
    removedApp: false,
    deleted: false,
  });
  // Friendship goes both ways.
  for (const f of friends) {
    const other = accounts.get(f);
    if (other && !other.friends.includes(a.id)) other.friends.push(a.id);
  }
}

function loadFixture() {
  const file = path.join(__dirname, 'config', 'social-accounts.json');
  if (!fs.existsSync(file)) return;
  for (const a of JSON.parse(fs.readFileSync(file, 'utf8'))) addAccount(a);
}

// ---- pictures --------------------------------------------------------------------------
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
// A 64 x 64 face: a disc in the account's own colour on a pale ground.
function picture(id) {
  const h = crypto.createHash('sha256').update(id).digest();
  const size = 64;
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; x++) {
      const dx = x - 31.5, dy = y - 31.5;
      const inside = dx * dx + dy * dy < 28 * 28;
      const o = 1 + x * 3;
      row[o] = inside ? 60 + (h[0] % 160) : 230;
      row[o + 1] = inside ? 60 + (h[1] % 160) : 238;
      row[o + 2] = inside ? 60 + (h[2] % 160) : 245;
    }
    rows.push(row);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 2; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0)),
  ]);
}

// ---- Graph errors ----------------------------------------------------------------------
const REMOVED_APP =
  'Error validating access token: The user has not authorized application 2021.';
const ACCOUNT_GONE =
  'An active access token must be used to query information about the current user.';

// The account behind a request's bearer token, or the error to answer.
function caller(req) {
  const auth = req.get('authorization') || '';
  const token = auth.startsWith('Bearer ') ? auth.slice(7) : '';
  const t = tokens.get(token);
  if (!t) return { error: { code: 190, message: 'Invalid OAuth access token.' } };
  const a = accounts.get(t.userId);
  if (!a || a.deleted) return { error: { code: 8, message: ACCOUNT_GONE } };
  if (t.revoked || a.removedApp) return { error: { code: 8, message: REMOVED_APP } };
  return { account: a, token: t };
}

// ---- routes ----------------------------------------------------------------------------
function router(masterKey) {
  const r = express.Router();
  r.use(express.json({ limit: '64kb' }));
  const master = (req, res, next) => {
    if (req.get('x-parse-master-key') !== masterKey) return res.status(403).json({ error: 'forbidden' });
    next();
  };
  // The sign-in card lists these.
  r.get('/accounts', (req, res) => {
    res.json({ data: [...accounts.values()].filter(a => !a.deleted).map(a => ({ id: a.id, first_name: a.first_name })) });
  });
  r.post('/login', (req, res) => {
    const id = req.body && req.body.id;
    const a = typeof id === 'string' ? accounts.get(id) : null;
    if (!a || a.deleted) return res.status(400).json({ error: { code: 100, message: 'unknown account' } });
    a.removedApp = false; // logging in authorises the app again
    const permissions = Array.isArray(req.body.permissions)
      ? req.body.permissions.filter(p => p === 'public_profile' || p === 'user_friends') : [];
    const token = crypto.randomBytes(24).toString('hex');
    tokens.set(token, { userId: a.id, permissions, revoked: false });
    res.json({ token, userId: a.id, permissions });
  });
  r.get('/v10.0/me', (req, res) => {
    const c = caller(req);
    if (c.error) return res.status(400).json({ error: c.error });
    res.json({ id: c.account.id, first_name: c.account.first_name });
  });
  r.get('/v10.0/me/friends', (req, res) => {
    const c = caller(req);
    if (c.error) return res.status(400).json({ error: c.error });
    const data = c.account.friends.map(f => accounts.get(f))
      .filter(f => f && !f.deleted && !f.removedApp).map(f => ({ id: f.id, first_name: f.first_name }));
    res.json({ data });
  });
  r.get('/v10.0/:id/picture', (req, res) => {
    const a = accounts.get(req.params.id);
    if (!a || a.deleted) return res.status(404).end();
    res.type('image/png').send(picture(a.id));
  });
  r.post('/admin/accounts', master, (req, res) => {
    try {
      addAccount(req.body);
      res.json({ ok: true });
    } catch (e) {
      res.status(400).json({ error: String(e.message) });
    }
  });
  r.post('/admin/revoke', master, (req, res) => {
    const t = tokens.get(req.body && req.body.token);
    if (t) t.revoked = true;
    res.json({ ok: !!t });
  });
  r.post('/admin/removeApp', master, (req, res) => {
    const a = accounts.get(req.body && req.body.id);
    if (a) a.removedApp = true;
    res.json({ ok: !!a });
  });
  r.post('/admin/deleteAccount', master, (req, res) => {
    const a = accounts.get(req.body && req.body.id);
    if (a) a.deleted = true;
    res.json({ ok: !!a });
  });
  return r;
}

// ---- verification ----------------------------------------------------------------------
// Which Facebook ids each installation has shown a confirmed token for (in memory: a restart
// of the server asks for the sign-in again).
const verifiedIds = new Map(); // installation id -> Set of account ids

function markVerified(installationId, fbId) {
  if (typeof installationId !== 'string' || installationId === '' || !fbId) return;
  let set = verifiedIds.get(installationId);
  if (!set) verifiedIds.set(installationId, (set = new Set()));
  set.add(fbId);
}

function isVerified(installationId, fbId) {
  const set = verifiedIds.get(installationId);
  return !!set && set.has(fbId);
}

// The account id a session token stands for, or null (unknown, revoked, app removed, gone).
function verify(token) {
  if (typeof token !== 'string' || token === '') return null;
  const t = tokens.get(token);
  if (!t || t.revoked) return null;
  const a = accounts.get(t.userId);
  if (!a || a.deleted || a.removedApp) return null;
  return a.id;
}

module.exports = { router, verify, loadFixture, addAccount, markVerified, isVerified };
