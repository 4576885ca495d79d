/* One marked int declaration is all this module holds. */
EXPORT int x;
