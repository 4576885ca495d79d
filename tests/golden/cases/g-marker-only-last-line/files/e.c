/* The EXPORT on the last line has no directive after it, so the header gains only blank lines. */
int a;
EXPORT
