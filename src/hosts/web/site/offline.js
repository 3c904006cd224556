// The service worker (service_worker.js) keeps this build of the site for a start without the
// network. A newer build's worker, once it has kept all of its own files, takes over while no
// game runs, and the page starts again from that build.

import { programRuns } from './page_state.js';

export function keepSiteOffline() {
  if (!navigator.serviceWorker) {
    return;
  }
  const hadController = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (hadController && !programRuns()) {
      window.location.reload();
    }
  });
  const offer = function (registration) {
    const waiting = registration.waiting;
    if (waiting && navigator.serviceWorker.controller && !programRuns()) {
      waiting.postMessage({ kind: 'take-over' });
    }
  };
  navigator.serviceWorker.register('service_worker.js').then(function (registration) {
    offer(registration);
    registration.addEventListener('updatefound', function () {
      const installing = registration.installing;
      installing.addEventListener('statechange', function () {
        if (installing.state === 'installed') {
          offer(registration);
        }
      });
    });
  }).catch(function (error) {
    console.warn('The page cannot be kept for a start without the network: ' + error.message);
  });
}
