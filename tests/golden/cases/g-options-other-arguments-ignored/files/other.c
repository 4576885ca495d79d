/* Exports other rather than x, so a header made from this file can be told apart. */
EXPORT int other;
