// How the page's controls are found: by the names the site build stamps on
// them (web/tools/panel-html.mjs), never by the widget names of the layouts.

export const PANEL = { title: '[data-panel="title"]', calculator: '[data-panel="calculator"]' };
export const COMMAND = Object.fromEntries(["exit", "open", "back", "clear", "compute"]
  .map((name) => [name, `[data-command="${name}"]`]));

export const inputSelector = (name) => `[data-input="${name}"]`;
export const indicatorSelector = (name) => `[data-indicator="${name}"]`;
