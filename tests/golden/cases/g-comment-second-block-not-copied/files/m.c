/* one */
/* two */
EXPORT int n;
