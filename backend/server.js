// The local cloud back end: parse-server mounted at /parse, the social sign-in service at
// /social and the static files of backend/static/ at the host root, listening on 127.0.0.1
// only.
//
// Settings come from the environment that backend/peer gives it:
//   GF_CONFIG      the game's config/backend.json (application id, server address)
//   GF_PORT        the port to listen on (else the one of the configured address)
//   GF_DATABASE_URI, GF_MASTER_KEY, GF_MAINTENANCE_KEY
//   GF_STATIC_EXTRA  a folder of generated static files served after backend/static/ (optional)
//   GF_DEVLEVELS_PORT, GF_DEVLEVELS_DIR  the development level server's port and access folder
//                  (optional: without a port it is not started; see devlevels/index.js)
'use strict';

const fs = require('fs');
const path = require('path');
const express = require('express');
const { ParseServer } = require('parse-server');
const { definitions } = require('./schema');
const social = require('./social');
const devlevels = require('./devlevels');

function fail(message) {
  console.error(`server: ${message}`);
  process.exit(1);
}

function required(name) {
  const v = process.env[name];
  if (!v) fail(`${name} is not set`);
  return v;
}

async function seedParams(serverURL, appId, masterKey) {
  const file = path.join(__dirname, 'config', 'params.json');
  const params = JSON.parse(fs.readFileSync(file, 'utf8'));
  const reply = await fetch(`${serverURL}/config`, {
    method: 'PUT',
    headers: {
      'X-Parse-Application-Id': appId,
      'X-Parse-Master-Key': masterKey,
      'Content-Type': 'application/json',
    },
    // Local play and the tests let the cheat panel's invented players into the caller's
    // competition group (backend/cloud/competition.js); no client can read the switch.
    body: JSON.stringify({
      params: { ...params, devTestPlayers: true },
      masterKeyOnly: { devTestPlayers: true },
    }),
  });
  if (!reply.ok) throw new Error(`seeding the configuration failed: ${reply.status}`);
}

// A current competition iteration for local play: when no "CompetitionConfig" row runs now,
// one is added that starts after the last row ends (windows must not touch) and lasts a week.
async function seedCompetition(serverURL, appId, masterKey) {
  const headers = {
    'X-Parse-Application-Id': appId,
    'X-Parse-Master-Key': masterKey,
    'Content-Type': 'application/json',
  };
  const found = await fetch(`${serverURL}/classes/CompetitionConfig?order=-endAt&limit=1000`,
    { headers });
  if (!found.ok) throw new Error(`reading the competition rows failed: ${found.status}`);
  const rows = (await found.json()).results || [];
  const now = Date.now();
  const runs = r => Date.parse(r.startAt) <= now && now < Date.parse(r.endAt);
  if (rows.some(runs)) return;
  let start = now - 60 * 60 * 1000;
  let eventId = 1;
  for (const r of rows) {
    const end = Date.parse(r.endAt);
    if (Number.isFinite(end) && end >= start) start = end + 1;
    if (Number.isInteger(r.eventId) && r.eventId >= eventId) eventId = r.eventId + 1;
  }
  const gifts = [
    { bomb3: 2, hammer: 2, time: 2 }, { bomb2: 2, hammer: 1, time: 1 },
    { bomb1: 2, hammer: 1 }, { bomb1: 1 },
  ];
  const reward = [1, 2, 3, 4, 5, 6].map(leagueId => ({ leagueId, giftData: gifts }));
  const row = {
    eventId, elementType: 1, iosMinVersion: 1, androidMinVersion: 1, reward,
    startAt: new Date(start).toISOString(),
    endAt: new Date(start + 7 * 24 * 60 * 60 * 1000).toISOString(),
  };
  const made = await fetch(`${serverURL}/classes/CompetitionConfig`,
    { method: 'POST', headers, body: JSON.stringify(row) });
  if (!made.ok) throw new Error(`seeding the competition failed: ${made.status}`);
}

async function main() {
  const settings = JSON.parse(fs.readFileSync(required('GF_CONFIG'), 'utf8'));
  const appId = settings.applicationId;
  if (typeof appId !== 'string' || appId === '') fail('applicationId missing in GF_CONFIG');
  const configured = new URL(settings.serverUrl || 'http://127.0.0.1:1337');
  const port = Number(process.env.GF_PORT || configured.port || 1337);
  const host = '127.0.0.1';
  const serverURL = `http://${host}:${port}/parse`;
  const masterKey = required('GF_MASTER_KEY');

  const parse = new ParseServer({
    appId,
    masterKey,
    maintenanceKey: required('GF_MAINTENANCE_KEY'),
    masterKeyIps: ['127.0.0.1', '::1'],
    databaseURI: required('GF_DATABASE_URI'),
    serverURL,
    cloud: path.join(__dirname, 'cloud', 'main.js'),
    allowClientClassCreation: false,
    encodeParseObjectInCloudFunction: false,
    enableInsecureAuthAdapters: false,
    databaseOptions: { allowPublicExplain: false },
    enforcePrivateUsers: true,
    logsFolder: null,
    logLevel: 'error',
    schema: { definitions, strict: true, lockSchemas: true, deleteExtraFields: false },
  });
  await parse.start();

  const app = express();
  app.disable('x-powered-by');
  app.use('/parse', parse.app);
  social.loadFixture();
  app.use('/social', social.router(masterKey));
  app.use(express.static(path.join(__dirname, 'static'), { dotfiles: 'ignore', index: false }));
  // The build's generated static files (the level file, the promotion pictures), when given.
  if (process.env.GF_STATIC_EXTRA) {
    app.use(express.static(path.resolve(process.env.GF_STATIC_EXTRA),
                           { dotfiles: 'ignore', index: false }));
  }

  await new Promise((resolve, reject) => {
    const server = app.listen(port, host, resolve);
    server.on('error', reject);
    const stop = () => server.close(() => process.exit(0));
    process.on('SIGTERM', stop);
    process.on('SIGINT', stop);
  });
  await seedParams(serverURL, appId, masterKey);
  await seedCompetition(serverURL, appId, masterKey);
  if (process.env.GF_DEVLEVELS_PORT) {
    const levels = await devlevels.start({
      databaseUri: required('GF_DATABASE_URI'),
      port: Number(process.env.GF_DEVLEVELS_PORT),
      dir: required('GF_DEVLEVELS_DIR'),
    });
    console.log(`devlevels: listening on http://${host}:${levels.port}`);
  }
  console.log(`server: listening on ${serverURL}`);
}

main().catch(e => fail(e && e.stack ? e.stack : String(e)));
