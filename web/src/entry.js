// SPDX-License-Identifier: GPL-3.0-or-later
// One script for the page and for its worker: in a worker (no document) it
// converts, in the page it is the page. Each part is loaded only where it runs.
if (typeof document === "undefined") import("./worker.js");
else import("./main.js");
