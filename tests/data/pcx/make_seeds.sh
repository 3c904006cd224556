#!/bin/sh
# Makes the PCX files of this folder again, as real tools write them, from the small pictures made
# here: ppmtopcx (Debian package netpbm) and ImageMagick's convert. The tests decode each file and
# compare it with its source picture, so they need neither tool. Run it from this folder.
set -eu

# source W H N: a W x H picture of N distinct colours, every colour used, as plain PPM.
source_picture() {
    awk -v W="$1" -v H="$2" -v N="$3" 'BEGIN {
        print "P3"; print W, H; print 255
        for (y = 0; y < H; y++) {
            line = ""
            for (x = 0; x < W; x++) {
                k = ((y * W + x) * 7) % N
                line = line sprintf("%d %d %d ", (k * 53 + 7) % 256, (k * 97 + 31) % 256,
                                    ((k * 151 + 63) + (k >= 256 ? 128 : 0)) % 256)
            }
            print line
        }
    }'
}

source_picture 13 5 2 > colours2.ppm
source_picture 13 5 4 > colours4.ppm
source_picture 11 6 8 > colours8.ppm
source_picture 17 6 16 > colours16.ppm
source_picture 20 8 40 > colours40.ppm
source_picture 20 16 300 > colours300.ppm

ppmtopcx -quiet colours2.ppm > ppmtopcx_1bit_1plane.pcx
ppmtopcx -quiet colours4.ppm > ppmtopcx_1bit_2planes.pcx
ppmtopcx -quiet colours8.ppm > ppmtopcx_1bit_3planes.pcx
ppmtopcx -quiet colours16.ppm > ppmtopcx_1bit_4planes.pcx
ppmtopcx -quiet -packed colours4.ppm > ppmtopcx_2bit_packed.pcx
ppmtopcx -quiet -packed colours16.ppm > ppmtopcx_4bit_packed.pcx
ppmtopcx -quiet -8bit colours16.ppm > ppmtopcx_8bit_16colours.pcx
ppmtopcx -quiet colours40.ppm > ppmtopcx_8bit_40colours.pcx
ppmtopcx -quiet -24bit colours16.ppm > ppmtopcx_24bit_16colours.pcx
ppmtopcx -quiet colours300.ppm > ppmtopcx_24bit_300colours.pcx

convert=/usr/bin/convert
"$convert" colours2.ppm -type palette imagemagick_8bit_2colours.pcx
"$convert" colours16.ppm -type palette imagemagick_8bit_16colours.pcx
"$convert" colours40.ppm -type palette imagemagick_8bit_40colours.pcx
"$convert" colours16.ppm imagemagick_24bit_16colours.pcx
"$convert" colours300.ppm imagemagick_24bit_300colours.pcx
"$convert" colours16.ppm -alpha on imagemagick_32bit_16colours.pcx
