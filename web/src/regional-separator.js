  // The decimal separator of the browser's regional settings when `usable`
  // takes it, else the point. Put by web/tools/build-site.mjs into the
  // calculator's page and the teacher's page.
  function regionalSeparator(usable) {
    try {
      const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
      if (part && usable(part.value)) return part.value;
    } catch (ignored) {
      // no regional settings: the point
    }
    return ".";
  }
