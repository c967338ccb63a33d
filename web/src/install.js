// SPDX-License-Identifier: GPL-3.0-or-later
// The page as an app: the service worker that keeps it for offline use (and
// tells when a new version is ready), and the files an installed app is
// asked to open from the file manager.
import { showNotice } from "./notice.js";

export function installApp(openFile) {
  if ("launchQueue" in window)
    window.launchQueue.setConsumer(async ({ files }) => {
      if (files?.length) await openFile(await files[0].getFile());
    });
  // Pages opened from disk have no service worker.
  if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
  const hadWorker = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker
    .register("sw.js")
    .then((registration) => {
      const offer = (worker) => {
        // A first worker only keeps the page; one that follows another is a new version.
        if (!hadWorker) return;
        showNotice("update", "A new version of Veltrano is ready.", {
          label: "Reload",
          run: () => worker.postMessage("update"),
        });
      };
      if (registration.waiting) offer(registration.waiting);
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        worker?.addEventListener("statechange", () => {
          if (worker.state === "installed") offer(worker);
        });
      });
    })
    .catch(() => {
      // No offline copy (private window, storage off): the page works online as before.
    });
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (hadWorker) location.reload();
  });
}
