/* A module of a single marked int and nothing else. */
EXPORT int x;
