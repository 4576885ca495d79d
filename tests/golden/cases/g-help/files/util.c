/* One export, so that a header would show if one were written. */
EXPORT int x;
