// SPDX-License-Identifier: GPL-3.0-or-later
// On a narrow screen the editor and the page are two tabs, Source and Page,
// each filling the screen below the tool bar and scrolling in its own box;
// on a wide one both show side by side and the tabs are hidden.
export function paneTabs() {
  const tabs = [document.getElementById("sourceTab"), document.getElementById("resultTab")];
  const show = (chosen) => {
    for (const tab of tabs) {
      const selected = tab === chosen;
      tab.setAttribute("aria-selected", String(selected));
      tab.tabIndex = selected ? 0 : -1;
      document.getElementById(tab.getAttribute("aria-controls")).classList.toggle("shown", selected);
    }
  };
  tabs.forEach((tab, i) => {
    tab.addEventListener("click", () => show(tab));
    tab.addEventListener("keydown", (event) => {
      if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
      const other = tabs[1 - i];
      show(other);
      other.focus();
    });
  });
  show(tabs[0]);
  return { showSource: () => show(tabs[0]), showPage: () => show(tabs[1]) };
}
