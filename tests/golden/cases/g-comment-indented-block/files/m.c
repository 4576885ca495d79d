  /* notes */
EXPORT int n;
