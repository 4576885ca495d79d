/* A well-formed one-line source, so its text gives no cause to fail. */
EXPORT int x;
