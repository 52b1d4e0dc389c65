// Access rule of the level-up event's segment rows ("LevelUpSegmentation"): a row is changed only
// by an installation that acts for the row's player; a row without a player only by the
// installation that made it, which the server notes in the row itself ("madeBy") and no client
// may change.
'use strict';

const { actsFor, pointerId } = require('./access');

function forbidden(message) {
  return new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}

Parse.Cloud.beforeSave('LevelUpSegmentation', async request => {
  if (request.master) return;
  const installation = request.installationId || '';
  const after = pointerId(request.object.get('playerId'));
  if (!request.original) {
    if (after && !(await actsFor(installation, after)))
      throw forbidden('not allowed for this player');
    request.object.set('madeBy', installation);
    return;
  }
  const before = pointerId(request.original.get('playerId'));
  if (before) {
    if (!(await actsFor(installation, before))) throw forbidden('not allowed for this player');
  } else if (installation === '' || request.original.get('madeBy') !== installation) {
    throw forbidden('not allowed for this row');
  }
  if (after && after !== before && !(await actsFor(installation, after)))
    throw forbidden('not allowed for this player');
  request.object.set('madeBy', request.original.get('madeBy'));
});
