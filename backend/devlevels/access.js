// Who may use the level server. On first start the server makes its access folder (outside the
// repository, in the back end's state folder):
//   access.json            the game id, the hash of the bulk download's check value and, per
//                          designer, the hash of the token and whether it may act as production
//   clients/<person>.json  what that designer puts in the game's data folder as its developer
//                          settings: the game id, the token and (production only) the check
// Both are readable by the owner only. Tokens and the check are kept as SHA-256 hashes here and
// are never logged.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const PERSONS = ['designer1', 'designer2', 'designer3', 'designer4', 'designer5', 'qa',
  'production', 'dev'];
const PRODUCTION = 'production';
const ALNUM = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';

const hash = text => crypto.createHash('sha256').update(text, 'utf8').digest();

function randomDigits(n) {
  let s = String(crypto.randomInt(1, 10));
  while (s.length < n) s += String(crypto.randomInt(0, 10));
  return s;
}

function randomCheck() {
  let s = '';
  while (s.length < 3) s += ALNUM[crypto.randomInt(0, ALNUM.length)];
  return s;
}

function writePrivate(file, value) {
  fs.writeFileSync(file, JSON.stringify(value, null, 2) + '\n', { mode: 0o600 });
  fs.chmodSync(file, 0o600);
}

function create(dir) {
  fs.mkdirSync(path.join(dir, 'clients'), { recursive: true, mode: 0o700 });
  const gameId = randomDigits(12);
  const check = randomCheck();
  const designers = [];
  for (const personId of PERSONS) {
    const token = crypto.randomBytes(32).toString('hex');
    const production = personId === PRODUCTION;
    designers.push({ personId, production, tokenHash: hash(token).toString('hex') });
    writePrivate(path.join(dir, 'clients', `${personId}.json`),
      production ? { gameId, token, check } : { gameId, token });
  }
  writePrivate(path.join(dir, 'access.json'),
    { gameId, game: 'gfl', checkHash: hash(check).toString('hex'), designers });
}

// The access rules of the folder, made first when it has none.
function load(dir) {
  const file = path.join(dir, 'access.json');
  if (!fs.existsSync(file)) create(dir);
  const data = JSON.parse(fs.readFileSync(file, 'utf8'));
  if (!/^[0-9]{12}$/.test(data.gameId || '')) throw new Error(`${file}: gameId is not 12 digits`);
  const byHash = new Map();
  for (const d of data.designers || []) {
    if (typeof d.personId !== 'string' || !/^[0-9a-f]{64}$/.test(d.tokenHash || '')) {
      throw new Error(`${file}: a designer entry is malformed`);
    }
    byHash.set(d.tokenHash, { personId: d.personId, production: d.production === true });
  }
  const checkHash = Buffer.from(data.checkHash || '', 'hex');
  if (checkHash.length !== 32) throw new Error(`${file}: checkHash is malformed`);
  return {
    gameId: data.gameId,
    game: typeof data.game === 'string' ? data.game : 'gfl',
    // The designer of a bearer token, or null.
    designer(token) {
      if (typeof token !== 'string' || token.length === 0 || token.length > 256) return null;
      return byHash.get(hash(token).toString('hex')) || null;
    },
    // Compares hashes of equal length in constant time.
    checkMatches(value) {
      if (typeof value !== 'string' || value.length > 256) return false;
      return crypto.timingSafeEqual(hash(value), checkHash);
    },
  };
}

module.exports = { load, PERSONS, PRODUCTION };
