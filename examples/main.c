/* main.c - uses the generated headers of strtab.c and pool.c */
#include <stdio.h>

#include "strtab.h"

int main(void)
{
    strtab t = {pool_new(256), 0, {0}};
    const char *words[] = {"alpha", "beta", "alpha", "gamma", "beta"};
    for (size_t i = 0; i < sizeof words / sizeof *words; i++)
        printf("%s=%d\n", words[i], strtab_intern(&t, words[i]));
    printf("count=%d empty=%d at1=%s\n", t.count, strtab_empty(&t), strtab_at(&t, 1));
    pool_free(t.store);
    return 0;
}
