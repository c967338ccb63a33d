// SPDX-License-Identifier: GPL-3.0-or-later
// Notices: what the user should know beyond the last command's status (a
// document not kept, one that could not be restored, a new version), said
// once in a bar of their own above the editor, each until closed.
export function showNotice(id, text, action) {
  const notices = document.getElementById("notices");
  if (document.getElementById(id)) return;
  const notice = document.createElement("p");
  notice.id = id;
  notice.className = "notice";
  notice.setAttribute("role", "alert");
  notice.append(text);
  if (action) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = action.label;
    button.addEventListener("click", action.run);
    notice.append(" ", button);
  }
  const close = document.createElement("button");
  close.type = "button";
  close.className = "close";
  close.textContent = "\u00d7";
  close.title = "Close this notice";
  close.setAttribute("aria-label", "Close this notice");
  close.addEventListener("click", () => notice.remove());
  notice.append(close);
  notices.append(notice);
}

export function hideNotice(id) {
  document.getElementById(id)?.remove();
}
