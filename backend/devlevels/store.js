// The stored levels: their own database "devlevels" in the back end's PostgreSQL cluster, made
// on first start. Every statement takes its values as parameters.
'use strict';

const { Client, Pool } = require('pg');

const DATABASE = 'devlevels';
const PAGE_SIZE = 10;
const MAX_DOWNLOAD = 20000;

const SCHEMA = `
CREATE TABLE IF NOT EXISTS levels (
  level_id       serial PRIMARY KEY,
  game_id        text NOT NULL,
  author         text NOT NULL,
  device_id      text NOT NULL,
  level_num      integer NOT NULL,
  tree_star_time integer NOT NULL,
  is_private     boolean NOT NULL,
  level_xml      text NOT NULL,
  created_at     timestamptz NOT NULL DEFAULT now(),
  updated_at     timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS levels_list ON levels (game_id, is_private, author, level_id);
`;

function withDatabase(uri, name) {
  const url = new URL(uri);
  url.pathname = `/${name}`;
  return url.toString();
}

async function open(databaseUri) {
  const admin = new Client({ connectionString: withDatabase(databaseUri, 'postgres') });
  await admin.connect();
  try {
    const found = await admin.query('SELECT 1 FROM pg_database WHERE datname = $1', [DATABASE]);
    // A database name cannot be a parameter; this one is a constant.
    if (found.rowCount === 0) await admin.query(`CREATE DATABASE ${DATABASE}`);
  } finally {
    await admin.end();
  }
  const pool = new Pool({ connectionString: withDatabase(databaseUri, DATABASE), max: 4 });
  pool.on('error', e => console.error(`devlevels: database connection lost: ${e.code || ''}`));
  await pool.query(SCHEMA);
  return new Store(pool);
}

class Store {
  constructor(pool) { this.pool = pool; }

  async close() { await this.pool.end(); }

  async insert(level) {
    const r = await this.pool.query(
      `INSERT INTO levels (game_id, author, device_id, level_num, tree_star_time, is_private,
                           level_xml)
       VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING level_id`,
      [level.gameId, level.author, level.deviceId, level.levelNum, level.treeStarTime,
        level.isPrivate, level.levelXml]);
    return r.rows[0].level_id;
  }

  // Keeps the level's id and author.
  async update(levelId, level) {
    await this.pool.query(
      `UPDATE levels SET device_id = $3, level_num = $4, tree_star_time = $5, is_private = $6,
                         level_xml = $7, updated_at = now()
       WHERE level_id = $1 AND game_id = $2`,
      [levelId, level.gameId, level.deviceId, level.levelNum, level.treeStarTime,
        level.isPrivate, level.levelXml]);
  }

  async find(gameId, levelId) {
    const r = await this.pool.query(
      `SELECT level_id, author, is_private, level_xml FROM levels
       WHERE game_id = $1 AND level_id = $2`, [gameId, levelId]);
    return r.rows[0] || null;
  }

  async remove(gameId, levelId) {
    await this.pool.query('DELETE FROM levels WHERE game_id = $1 AND level_id = $2',
      [gameId, levelId]);
  }

  // The public list (everyone's levels saved as public) or a designer's private list, ten a
  // page by level id, with the whole list's count.
  async page(gameId, isPrivate, author, pageNum) {
    const where = 'game_id = $1 AND is_private = $2 AND ($2 = false OR author = $3)';
    const count = await this.pool.query(`SELECT count(*)::integer AS n FROM levels WHERE ${where}`,
      [gameId, isPrivate, author]);
    const rows = await this.pool.query(
      `SELECT level_id, author, level_xml FROM levels WHERE ${where}
       ORDER BY level_id LIMIT $4 OFFSET $5`,
      [gameId, isPrivate, author, PAGE_SIZE, (pageNum - 1) * PAGE_SIZE]);
    return { count: count.rows[0].n, rows: rows.rows };
  }

  async all(gameId) {
    const r = await this.pool.query(
      'SELECT level_id, level_xml FROM levels WHERE game_id = $1 ORDER BY level_id LIMIT $2',
      [gameId, MAX_DOWNLOAD]);
    return r.rows;
  }
}

module.exports = { open, PAGE_SIZE, DATABASE };
