/* One export; a run that handles it would write util.h. */
EXPORT int x;
