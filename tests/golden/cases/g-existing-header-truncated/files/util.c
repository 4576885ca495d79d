/* One export, which gives the header a single extern declaration. */
EXPORT int x;
