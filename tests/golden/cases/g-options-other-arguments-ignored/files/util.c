/* Exports x, so the header shows that this source was read and not other.c. */
EXPORT int x;
