// The one level element the level server stores: a `level` start tag whose attributes are all
// whole numbers, then its `row` children of comma-separated cell codes, then `</level>`. Anything
// else is refused, so a stored level is safe to hand out inside a reply as it came.
'use strict';

const MAX_BYTES = 16 * 1024;
const MAX_ROWS = 16;
const MAX_COLUMNS = 16;
// The codes a level grid may hold: holes, cells, layers, locks and tiles 0 to 16, the layered
// rocks 32 to 34 and the empty cell 40.
const KNOWN_CODES = new Set([...Array(17).keys(), 32, 33, 34, 40]);
// The attributes a level may carry (the download adds its levelId; older levels carry version).
const ATTRIBUTES = new Set(['num', 'colorCount', 'treeStarTime', 'moves', 'score', 'version',
  'levelId']);
const MAX_DIGITS = 9;

const WS = '[ \\t\\r\\n]';
const START = new RegExp(`^<level((?:${WS}+[A-Za-z]+="[0-9]{1,${MAX_DIGITS}}")*)${WS}*>`);
const ATTRIBUTE = /([A-Za-z]+)="([0-9]+)"/g;
const ROW = new RegExp(`^${WS}*<row>([0-9,]{1,${MAX_COLUMNS * 4}})</row>`);
const END = new RegExp(`^${WS}*</level>${WS}*$`);

// The level's attributes (numbers) and rows (arrays of codes), or { error }.
function parse(text) {
  if (typeof text !== 'string' || text.length === 0) return { error: 'Level is undefined!' };
  if (Buffer.byteLength(text, 'utf8') > MAX_BYTES) return { error: 'Level is too large!' };
  const start = START.exec(text);
  if (!start) return { error: 'Wrong level XML!' };
  const attributes = {};
  for (const [, name, value] of start[1].matchAll(ATTRIBUTE)) {
    if (!ATTRIBUTES.has(name) || name in attributes) return { error: 'Wrong level XML!' };
    attributes[name] = Number(value);
  }
  if (!('num' in attributes) || !('treeStarTime' in attributes)) {
    return { error: 'Wrong level XML!' };
  }
  let rest = text.slice(start[0].length);
  const rows = [];
  for (let row = ROW.exec(rest); row; row = ROW.exec(rest)) {
    if (rows.length === MAX_ROWS) return { error: 'Too many rows!' };
    const codes = row[1].split(',');
    if (codes.length > MAX_COLUMNS) return { error: 'Too many columns!' };
    if (!codes.every(c => /^[0-9]{1,2}$/.test(c) && KNOWN_CODES.has(Number(c)))) {
      return { error: 'Wrong cell code!' };
    }
    if (rows.length > 0 && codes.length !== rows[0].length) return { error: 'Uneven rows!' };
    rows.push(codes.map(Number));
    rest = rest.slice(row[0].length);
  }
  if (rows.length === 0 || !END.test(rest)) return { error: 'Wrong level XML!' };
  return { attributes, rows };
}

module.exports = { parse, KNOWN_CODES, MAX_BYTES, MAX_ROWS, MAX_COLUMNS };
