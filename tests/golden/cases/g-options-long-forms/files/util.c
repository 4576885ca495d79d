/* One declaration to export, so the effect of an option shows in a short header. */
EXPORT int x;
