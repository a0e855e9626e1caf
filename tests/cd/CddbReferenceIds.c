/* Prints the disc id and length that the reference CDDB library computes for each TOC given on the command
   line as "start,start,...,lead-out" (frames), one "%08x %u" line per TOC. The tests compare our query with it. */
#include <cddb/cddb.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        long values[101];
        int count = 0;
        char* text = strdup(argv[i]);
        for (char* item = strtok(text, ","); item && count < 101; item = strtok(NULL, ","))
            values[count++] = atol(item);
        free(text);
        if (count < 2) return 2;
        cddb_disc_t* disc = cddb_disc_new();
        for (int t = 0; t < count - 1; ++t) {
            cddb_track_t* track = cddb_track_new();
            cddb_track_set_frame_offset(track, (int)values[t]);
            cddb_disc_add_track(disc, track);
        }
        /* The length of a disc counts from the start of the medium: the lead-out address plus the lead-in. */
        cddb_disc_set_length(disc, (unsigned int)((values[count - 1] + 150) / 75));
        if (!cddb_disc_calc_discid(disc)) return 3;
        printf("%08x %u\n", cddb_disc_get_discid(disc), cddb_disc_get_length(disc));
        cddb_disc_destroy(disc);
    }
    return 0;
}
