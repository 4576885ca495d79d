/* The leftmost component .. cut at its last dot leaves one dot, hence __H. */
EXPORT int x;
